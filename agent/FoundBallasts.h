// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace Project2::Agent {

// The ballasts a find came upon on one line, kept in the agent's state directory (systemd's
// StateDirectory=), so that after a restart or a reload the line is polled from its first second
// while the find runs again. A file a line, named after it; it holds the port too, and a line
// whose port is another one now remembers nothing. Without a directory nothing is kept.
class FoundBallasts
{
public:
    FoundBallasts(std::string directory, const std::string &line, std::string port);

    // The addresses written last for this line and port, rising; empty when none (no file, an
    // unreadable or a foreign one).
    std::vector<int> load() const;
    // Replaces the file at once (written aside, then renamed); false, with `error` set, when it
    // cannot be written.
    bool save(const std::vector<int> &addresses, std::string &error) const;

    // Where it is kept; empty without a directory.
    const std::string &path() const { return mPath; }

private:
    std::string mPath;
    std::string mPort;
};

} // namespace Project2::Agent
