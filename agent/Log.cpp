// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "agent/Log.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace Project2::Agent {

namespace {

// systemd sets JOURNAL_STREAM when standard error is connected to the journal.
bool toJournal()
{
    static const bool journal = std::getenv("JOURNAL_STREAM") != nullptr;
    return journal;
}

std::mutex &logLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void Log(LogLevel level, std::string_view text)
{
    std::string line;
    if (toJournal())
        line = "<" + std::to_string(static_cast<int>(level)) + ">";
    else
        line = "vexo-agent: ";
    line += text;
    line += '\n';
    std::lock_guard lock(logLock());
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nobody reads standard error: nothing else to tell
        done += static_cast<std::size_t>(n);
    }
}

} // namespace Project2::Agent
