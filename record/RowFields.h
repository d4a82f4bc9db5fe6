// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Project2::Record::Csv {

// The fields of one recording line, split in place: each field is a view into the line, or, for
// a quoted field with doubled quotes, into a buffer of its own. One RowFields serves every line
// of a file, so that a file of millions of rows costs no allocation per row; the views hold
// until the next split() and while the line lives.
class RowFields
{
public:
    // False when a quote is left open or stray text follows a closing one (the fields are then
    // those before the fault, of no use to anyone).
    bool split(std::string_view line);

    std::size_t size() const { return mFields.size(); }
    bool empty() const { return mFields.empty(); }
    // Empty past the last field: a short row reads as one whose last cells are empty.
    std::string_view operator[](std::size_t i) const
    {
        return i < mFields.size() ? mFields[i] : std::string_view();
    }
    // A spreadsheet's extra empty columns at the end of a line.
    void dropTrailingEmpty();

private:
    bool quotedField(std::string_view line, std::size_t &i);

    std::vector<std::string_view> mFields;
    std::string mUnquoted; // reserved to the line's length before a split, so it never moves
};

} // namespace Project2::Record::Csv
