// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Judges the ballast's log of accepted writes against the values a user put into one cell.
//
// A value whose acknowledgement came back ("settled": the cell stopped being pending before the
// next put) must reach the ballast; a value overwritten before its pass may never go out; no
// value may reach the ballast after a newer one did (the ballast would end up with a stale
// setting). A value may go out twice in a row only when the ballast carried out a write but
// its answer was spoiled on the way back: Modbus cannot tell that from a write that never
// arrived, and sending the same value again is the only safe choice.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Project2::Test {

struct PutRecord
{
    std::uint16_t value = 0;
    bool settled = false;
};

struct WriteLogVerdict
{
    std::size_t accepted = 0;   // log entries for the cell
    std::size_t delivered = 0;  // distinct puts that reached the ballast
    std::size_t lost = 0;       // settled puts that never reached it
    std::size_t resent = 0;     // a put sent again right after itself (lost acknowledgement)
    std::size_t outOfOrder = 0; // a value that is no put after the last one sent
    std::vector<std::string> problems;

    bool clean() const { return lost == 0 && outOfOrder == 0; }
};

// Fed piece by piece, so a long run can empty the ballast's log as it goes. Values of the puts
// may repeat, but never twice in a row, and not within `window` puts of each other.
class WriteLogJudge
{
public:
    explicit WriteLogJudge(std::size_t window = 400)
        : mWindow(window)
    {}

    // Takes the memory at once (touched, so it is resident), so that a long run's own
    // bookkeeping does not pass for growth of what it measures.
    void reserve(std::size_t puts)
    {
        mPuts.resize(puts);
        mPuts.clear();
    }
    void put(PutRecord record) { mPuts.push_back(record); }
    void settle(std::size_t index) { mPuts.at(index).settled = true; }
    std::size_t puts() const { return mPuts.size(); }

    void accepted(std::uint16_t value)
    {
        ++mVerdict.accepted;
        if (mLast != None && mPuts[mLast].value == value) {
            ++mVerdict.resent;
            return;
        }
        const std::size_t from = mLast == None ? 0 : mLast + 1;
        std::size_t found = None;
        for (std::size_t i = from; i < mPuts.size() && i < from + mWindow; ++i)
            if (mPuts[i].value == value) {
                found = i;
                break;
            }
        if (found == None) {
            ++mVerdict.outOfOrder;
            note("value " + std::to_string(value) + " reached the ballast after put #" +
                 std::to_string(mLast) + ", but no later put has it");
            return;
        }
        for (std::size_t i = from; i < found; ++i)
            if (mPuts[i].settled) {
                ++mVerdict.lost;
                note("put #" + std::to_string(i) + " (" + std::to_string(mPuts[i].value) +
                     ") was acknowledged but never reached the ballast");
            }
        ++mVerdict.delivered;
        mLast = found;
    }

    // Call once nothing is pending any more: every put after the last one logged is lost if
    // it was settled, and the last put must have been delivered.
    WriteLogVerdict finish()
    {
        const std::size_t from = mLast == None ? 0 : mLast + 1;
        for (std::size_t i = from; i < mPuts.size(); ++i)
            if (mPuts[i].settled || i + 1 == mPuts.size()) {
                ++mVerdict.lost;
                note("put #" + std::to_string(i) + " (" + std::to_string(mPuts[i].value) +
                     ") never reached the ballast");
            }
        return mVerdict;
    }

private:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    void note(std::string text)
    {
        if (mVerdict.problems.size() < 20)
            mVerdict.problems.push_back(std::move(text));
    }

    std::size_t mWindow;
    std::vector<PutRecord> mPuts;
    std::size_t mLast = None;
    WriteLogVerdict mVerdict;
};

// The simulator's "writes" reply ("ok W 40035 60 W 40002 90 ...") as (register, value) pairs.
// On a line of several ballasts "@N writes" is the reply of the ballast at address N alone
// (after "@all writelog on"): what each ballast received, and nothing sent to another.
inline std::vector<std::pair<int, int>> parseWriteLog(const std::string &reply)
{
    std::vector<std::pair<int, int>> writes;
    std::istringstream in(reply);
    std::string word;
    in >> word; // "ok"
    int reg = 0, value = 0;
    while (in >> word >> reg >> value)
        writes.emplace_back(reg, value);
    return writes;
}

} // namespace Project2::Test
