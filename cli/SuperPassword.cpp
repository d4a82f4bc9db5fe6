// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/SuperPassword.h"

#include "BuildConfig.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <istream>
#include <ostream>
#include <termios.h>
#include <unistd.h>

namespace Project2::Cli {

namespace {

// Echo off for as long as it lives.
class NoEcho
{
public:
    // When the terminal settings cannot be read, mActive stays false and neither end touches them.
    NoEcho()
    {
        mActive = tcgetattr(STDIN_FILENO, &mSaved) == 0;
        if (!mActive)
            return;
        // Changed in a copy, so mSaved still has the original for the destructor. TCSAFLUSH also
        // drops input typed before the prompt, which would otherwise become part of the password.
        termios quiet = mSaved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~NoEcho()
    {
        if (mActive)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &mSaved);
    }
    NoEcho(const NoEcho &) = delete;
    NoEcho &operator=(const NoEcho &) = delete;

private:
    termios mSaved{};
    bool mActive = false;
};

} // namespace

std::string ReadSuperPassword(std::istream &in, std::ostream &prompt, bool fromTerminal)
{
    std::string line;
    if (fromTerminal) {
        prompt << "Super-service password: " << std::flush;
        NoEcho quiet;
        std::getline(in, line);
        // The user's Enter is not echoed either, so the line break has to be printed here.
        prompt << "\n";
    } else {
        std::getline(in, line);
    }
    // A piped file with CRLF line ends gives "abc\r" after getline, and the extra character would
    // change the digest. End of input leaves an empty string.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool IsSuperServicePassword(std::string_view text)
{
    // toHex() writes lower-case digits and the comparison is exact, so the configured digest must
    // be 64 lower-case hex characters.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                 QCryptographicHash::Sha256)
            .toHex();
    return digest == QByteArray(BuildConfig::SuperServicePasswordSha256);
}

} // namespace Project2::Cli
