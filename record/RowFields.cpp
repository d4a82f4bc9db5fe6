// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/RowFields.h"

namespace Project2::Record::Csv {

bool RowFields::split(std::string_view line)
{
    mFields.clear();
    mUnquoted.clear();
    // A field never grows when its quotes go, so the buffer never outgrows the line: the views
    // into it stay where they are.
    mUnquoted.reserve(line.size());
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (true) {
        if (i < n && line[i] == '"') {
            if (!quotedField(line, i))
                return false;
        } else {
            const std::size_t start = i;
            for (; i < n && line[i] != ','; ++i)
                if (line[i] == '"')
                    return false; // a quote inside a field that is not quoted
            mFields.push_back(line.substr(start, i - start));
        }
        if (i >= n)
            return true;
        ++i; // the comma
        if (i == n) {
            mFields.emplace_back();
            return true;
        }
    }
}

// From the opening quote at `i` to just past the closing one, which a comma or the line's end
// must follow.
bool RowFields::quotedField(std::string_view line, std::size_t &i)
{
    const std::size_t start = ++i;
    bool doubled = false;
    while (true) {
        const std::size_t quote = line.find('"', i);
        if (quote == std::string_view::npos)
            return false; // quote left open
        if (quote + 1 < line.size() && line[quote + 1] == '"') {
            doubled = true;
            i = quote + 2;
            continue;
        }
        i = quote + 1;
        break;
    }
    if (i < line.size() && line[i] != ',')
        return false;
    const std::string_view inside = line.substr(start, i - 1 - start);
    if (!doubled) {
        mFields.push_back(inside);
        return true;
    }
    const std::size_t from = mUnquoted.size();
    for (std::size_t k = 0; k < inside.size(); ++k) {
        mUnquoted += inside[k];
        if (inside[k] == '"')
            ++k; // the second of a doubled quote
    }
    mFields.emplace_back(mUnquoted.data() + from, mUnquoted.size() - from);
    return true;
}

void RowFields::dropTrailingEmpty()
{
    while (!mFields.empty() && mFields.back().empty())
        mFields.pop_back();
}

} // namespace Project2::Record::Csv
