// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/Arguments.h"

#include <cerrno>
#include <cstdlib>

namespace Project2::Cli {

// Takes words out of one shared list as they are recognised. flag(), option() and positional()
// erase what they match, so what remains at the end is unexpected, and leftOver() reports it. Take
// options with values before calling positional(), or the 5 of "--n 5" is returned as a plain
// word.
bool Arguments::flag(const std::string &name)
{
    for (auto it = mWords.begin(); it != mWords.end(); ++it)
        if (*it == name) {
            mWords.erase(it);
            return true;
        }
    return false;
}

std::optional<std::string> Arguments::option(const std::string &name)
{
    for (auto it = mWords.begin(); it != mWords.end(); ++it) {
        if (it->rfind(name + "=", 0) == 0) {
            std::string value = it->substr(name.size() + 1);
            mWords.erase(it);
            return value;
        }
        if (*it == name) {
            if (it + 1 == mWords.end()) {
                // Remembered so that leftOver() can tell a missing value from an absent option;
                // both return nullopt here.
                mMissingValue = name;
                mWords.erase(it);
                return std::nullopt;
            }
            std::string value = *(it + 1);
            mWords.erase(it, it + 2);
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Arguments::positional()
{
    // Only a leading "--" marks an option, so "-5" and "-" are returned as words.
    for (auto it = mWords.begin(); it != mWords.end(); ++it)
        if (it->size() < 2 || it->rfind("--", 0) != 0) {
            std::string word = *it;
            mWords.erase(it);
            return word;
        }
    return std::nullopt;
}

std::string Arguments::leftOver() const
{
    if (!mMissingValue.empty())
        return mMissingValue + " needs a value";
    if (!mWords.empty())
        return "unexpected '" + mWords.front() + "'";
    return {};
}

std::optional<long> ParseInteger(const std::string &text, long min, long max)
{
    if (text.empty())
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    // Without the 0x prefix the base is 10, so "010" is 10 and not octal 8.
    const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    const long value = std::strtol(text.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace Project2::Cli
