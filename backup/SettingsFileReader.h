// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "backup/SettingsFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace Project2::Backup {

// What keeps a file from being read. The reader stops at the first problem; each front end
// words it in its own language from these fields.
struct FileProblem
{
    enum class Kind {
        Unreadable,       // the file cannot be opened or read (found: the system's reason)
        TooLarge,         // far larger than any settings file
        Syntax,           // not well-formed JSON (line, column; found: the parser's words)
        NotSettingsFile,  // JSON, but not a settings file (no "format" of ours)
        NewerSchema,      // written by a newer program (found: its schema number)
        MissingKey,       // key: the path of the key that is missing
        UnknownKey,       // key: the path of a key this schema does not have
        DuplicateKey,     // key: the path of a key given twice
        WrongType,        // key; expected: what it must be
        BadValue,         // key; expected: the allowed values; found: the value
        RegisterMismatch, // key: the setting; expected: its register; found: the file's number
        OtherDevice,      // expected: the connected ballast's type; found: the file's
    };
    Kind kind = Kind::Syntax;
    std::string key; // dotted path, e.g. settings.NominalLampPower_Wt.raw
    int line = 0;    // 1-based, for syntax errors
    int column = 0;
    std::string expected;
    std::string found;
};

// The problem in plain English, naming the key or the line.
std::string DescribeProblem(const FileProblem &problem);

struct ReadOptions
{
    // The type name of the connected ballast; empty: not checked.
    std::string expectedDeviceType;
    // Set after the user was warned and still wants the file.
    bool acceptOtherDevice = false;
    bool acceptNewerSchema = false; // then unknown keys are passed over, missing ones still not
};

struct ReadResult
{
    std::optional<SettingsFile> file;
    std::optional<FileProblem> problem;

    explicit operator bool() const { return file.has_value(); }
};

// Files larger than this are refused unread.
inline constexpr std::size_t MaxFileBytes = 1 << 20;

ReadResult ReadSettingsFile(std::string_view text, const ReadOptions &options = {});
ReadResult LoadSettingsFile(const std::string &path, const ReadOptions &options = {});

} // namespace Project2::Backup
