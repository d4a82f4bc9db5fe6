// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/BallastLine.h"

#include "sim/Console.h"

#include <algorithm>
#include <utility>

namespace Project2::Sim {

namespace {

// Puts one or more simulated ballasts on a shared serial line and merges their replies into what a
// master would hear. A frame goes to the ballasts that hear the line's serial settings; the others
// note it as broken. Replies to the same frame are ANDed together and tallied as a collision.
// Callers pick up new collisions and changed line settings through the take methods, and the list
// functions at the end turn text such as 1-3,7 into addresses and back.
bool sameSerialSettings(const SlaveLine &a, const SlaveLine &b)
{
    return a.baud == b.baud && a.parity == b.parity && a.stopBits == b.stopBits;
}

// Two drivers on one RS-485 pair: where either pulls a bit low the line reads low, so the bytes
// come out as the AND of both, and the frame's CRC no longer fits.
void collide(std::vector<std::uint8_t> &onLine, const std::vector<std::uint8_t> &other)
{
    const std::size_t common = std::min(onLine.size(), other.size());
    for (std::size_t i = 0; i < common; ++i)
        onLine[i] &= other[i];
    // Past the shorter reply only one driver is left, so its bytes pass unchanged: 3 bytes against
    // 5 give 3 ANDed and 2 plain.
    if (other.size() > onLine.size())
        onLine.insert(onLine.end(), other.begin() + static_cast<long>(common), other.end());
}

} // namespace

BallastLine::BallastLine(std::vector<std::unique_ptr<Ballast>> ballasts, const SlaveLine &settings)
    : mOwned(std::move(ballasts))
    , mSettings(settings)
{
    // The parts point into ballasts held by mOwned, which must keep them as long as the parts are
    // used. mLines starts as the baseline that takeLineChanges() reports from.
    for (const auto &b : mOwned) {
        mParts.push_back({&b->model, &b->engine, &b->faults});
        mLines.push_back(b->model.line());
    }
}

// Wraps one ballast the caller owns: only pointers are kept, so model, engine and faults must
// outlive this object.
BallastLine::BallastLine(BallastModel &model, SlaveEngine &engine, FaultInjector &faults)
    : mParts{{&model, &engine, &faults}}
    , mLines{model.line()}
    , mSettings(model.line())
{}

std::optional<std::size_t> BallastLine::indexAt(int address) const
{
    // Ballasts may share an address; the first in line order is found.
    for (std::size_t i = 0; i < mParts.size(); ++i)
        if (mParts[i].address() == address)
            return i;
    return std::nullopt;
}

std::string BallastLine::describeAddresses() const
{
    std::vector<std::uint8_t> addresses;
    for (const auto &p : mParts)
        addresses.push_back(static_cast<std::uint8_t>(p.address()));
    return formatAddressList(addresses);
}

const SlaveLine &BallastLine::settings() const
{
    // A lone ballast sets the line's settings itself, so it still hears the line after changing
    // them. Among several, one that leaves mSettings goes deaf until it matches again.
    return several() ? mSettings : mParts.front().model->line();
}

bool BallastLine::hears(std::size_t i) const
{
    return !several() || sameSerialSettings(mParts.at(i).model->line(), mSettings);
}

SlaveEngine::Reply BallastLine::handleFrame(std::span<const std::uint8_t> frame)
{
    SlaveEngine::Reply onLine;
    int answering = 0;
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        if (!hears(i)) {
            mParts[i].model->noteBrokenFrame(); // a frame at another rate is garbage to its UART
            continue;
        }
        SlaveEngine::Reply reply = mParts[i].engine->handleFrame(frame);
        if (reply.bytes.empty())
            continue;
        if (++answering == 1) {
            onLine = std::move(reply);
            continue;
        }
        collide(onLine.bytes, reply.bytes);
        // The line is busy from the earliest reply on.
        onLine.delay = std::min(onLine.delay, reply.delay);
        // Counted at the second reply only, so three ballasts answering one frame make one
        // collision. An address already in mCollided is not announced again.
        if (answering == 2) {
            ++mStats.collisions;
            if (mCollided.insert(mParts[i].address()).second)
                mNewCollision = mParts[i].address();
        }
    }
    return onLine;
}

std::optional<int> BallastLine::takeNewCollision()
{
    // Reading empties it; a further new collision before the read replaces the address waiting
    // here.
    return std::exchange(mNewCollision, std::nullopt);
}

void BallastLine::noteBrokenFrame()
{
    for (auto &p : mParts)
        p.model->noteBrokenFrame();
}

void BallastLine::advance(double seconds)
{
    for (auto &p : mParts)
        p.model->advance(seconds);
}

std::vector<LineChange> BallastLine::takeLineChanges()
{
    std::vector<LineChange> changes;
    for (std::size_t i = 0; i < mParts.size(); ++i) {
        BallastModel &model = *mParts[i].model;
        if (!model.takeLineChange())
            continue;
        // mLines still holds the settings last reported, so they go into the change before being
        // overwritten.
        changes.push_back({i, mLines[i], model.line()});
        mLines[i] = model.line();
    }
    return changes;
}

void BallastLine::noteReplyLag(std::uint64_t us)
{
    mStats.maxReplyLagUs = std::max(mStats.maxReplyLagUs, us);
}

std::uint64_t BallastLine::requests() const
{
    std::uint64_t n = 0;
    for (const auto &p : mParts)
        n += p.engine->stats().requests;
    return n;
}

std::uint64_t BallastLine::replies() const
{
    std::uint64_t n = 0;
    for (const auto &p : mParts)
        n += p.engine->stats().replies;
    return n;
}

std::vector<std::uint8_t> parseAddressList(std::string_view text, std::string &error)
{
    std::vector<std::uint8_t> addresses;
    // Addresses gathered so far are discarded: a refused text gives an empty list and a reason, an
    // accepted one clears the error.
    auto refuse = [&](std::string why) {
        error = std::move(why);
        return std::vector<std::uint8_t>{};
    };
    auto address = [](std::string_view word) -> std::optional<std::uint8_t> {
        const auto n = parseInteger(word);
        // Checked before narrowing, since 257 would wrap to 1 in eight bits.
        if (!n || *n < MinSlaveAddress || *n > MaxSlaveAddress)
            return std::nullopt;
        return static_cast<std::uint8_t>(*n);
    };
    std::size_t start = 0;
    // The <= lets an empty text or a trailing comma yield an empty item to be parsed rather than
    // skipped: "5," has size 2 and start reaches 2.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-', 1); // not the sign of a first number
        const auto first = address(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : address(item.substr(dash + 1));
        if (!first || !last)
            return refuse("'" + std::string(item) + "' is no address 1..247 nor a range of them");
        if (*last < *first)
            return refuse("the range " + std::string(item) + " runs backwards");
        for (int a = *first; a <= *last; ++a) {
            // Also catches overlapping ranges: 1-3,2 is refused at 2.
            if (std::find(addresses.begin(), addresses.end(), a) != addresses.end())
                return refuse("address " + std::to_string(a) + " is listed twice");
            addresses.push_back(static_cast<std::uint8_t>(a));
        }
        start = comma + 1;
    }
    error.clear();
    return addresses;
}

// Joins only neighbours that rise by one and keeps the given order: 1,2,3,7 becomes 1-3,7, while
// 3,1,2 becomes 3,1-2.
std::string formatAddressList(const std::vector<std::uint8_t> &addresses)
{
    std::string out;
    for (std::size_t i = 0; i < addresses.size();) {
        std::size_t j = i;
        while (j + 1 < addresses.size() && addresses[j + 1] == addresses[j] + 1)
            ++j;
        if (!out.empty())
            out += ",";
        out += std::to_string(addresses[i]);
        if (j > i)
            out += "-" + std::to_string(addresses[j]);
        i = j + 1;
    }
    return out;
}

} // namespace Project2::Sim
