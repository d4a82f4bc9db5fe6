// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Project2::Cli {

// A command's own words after its name, taken flag by flag. Whatever is left when the command
// has taken what it knows is an error the command reports.
class Arguments
{
public:
    explicit Arguments(std::vector<std::string> words)
        : mWords(std::move(words))
    {}

    // Removes "--name" and says whether it was there.
    bool flag(const std::string &name);
    // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE. A name without its value
    // leaves missingValue() set.
    std::optional<std::string> option(const std::string &name);
    // Removes and returns the next word that is not an option.
    std::optional<std::string> positional();
    // The first word nobody took, or the first name given without its value; empty when fine.
    std::string leftOver() const;

private:
    std::vector<std::string> mWords;
    std::string mMissingValue;
};

// "12", "0x1F", "-5" as an integer in [min, max]; nothing when it is not one.
std::optional<long> ParseInteger(const std::string &text, long min, long max);

} // namespace Project2::Cli
