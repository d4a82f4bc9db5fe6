// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Project2 {

struct LineFrame;

// What the Modbus client talks through: a byte stream that carries RTU frames both ways. The
// serial line is one kind; a TCP connection to a gateway that passes RTU frames through is
// another; a Modbus TCP gateway is a third, which wraps each frame in its own header on the way
// out and hands back the RTU form of the answer, so that the client's framing, checks and retries
// are the same over all three.
//
// Every wait polls the descriptor together with a cancel eventfd: cancel() (safe from any thread)
// makes the current and every later wait throw Cancelled until clearCancel(). Everything else
// belongs to the one thread that owns the transaction; close() must not run while that thread may
// still use the descriptor.
class Transport
{
public:
    using Clock = std::chrono::steady_clock;
    using Bytes = std::vector<std::uint8_t>;

    // What one read hands over at most, and what one discard drops at most: a peer that never
    // stops sending can neither grow a buffer without end nor keep a wait from reaching its
    // deadline. A read is at least two whole frames, so a reply never needs many of them.
    static constexpr std::size_t ReadLimit = 1024;
    static constexpr std::size_t DiscardLimit = 64 * 1024;
    // What a discard hands to a watcher at most; the rest is dropped unseen.
    static constexpr std::size_t KeepLimit = 512;

    Transport();
    virtual ~Transport();
    Transport(const Transport &) = delete;
    Transport &operator=(const Transport &) = delete;

    virtual void close() noexcept = 0;
    virtual bool isOpen() const noexcept = 0;

    void cancel() noexcept;
    void clearCancel() noexcept;

    // Drops what is waiting in the input queue, up to DiscardLimit bytes; returns how many
    // bytes were read and dropped. With `keep`, what was read is appended there (until it
    // holds KeepLimit bytes), so that a watcher sees what was dropped.
    virtual std::size_t discardInput(Bytes *keep = nullptr) = 0;
    virtual void writeAll(std::span<const std::uint8_t> bytes) = 0;
    // Returns once what was written has left (a serial port's output queue is empty).
    virtual void drainOutput() = 0;
    // True as soon as input is waiting, false when `deadline` passes first. Throws Io when the
    // line hangs up (adapter unplugged, far end of a pty closed, connection dropped).
    virtual bool waitForInput(Clock::time_point deadline) = 0;
    // Appends what is waiting without blocking, at most ReadLimit bytes; returns the number of
    // bytes appended.
    virtual std::size_t readAvailable(Bytes &buffer) = 0;
    // Sleeps until `until` unless cancelled; the line is not watched meanwhile.
    void pauseUntil(Clock::time_point until);

    // The line's own pace: one character's wire time and the silence that ends a frame. Zero
    // where a gateway keeps the pace of the serial side itself.
    virtual std::chrono::microseconds characterTime() const = 0;
    virtual std::chrono::microseconds frameGap() const = 0;

    // The frame tap shows bytes as they went over the wire. A transport that wraps the RTU
    // frames the client works with puts its own bytes into a frame decoded from the RTU form.
    virtual void showAsOnWire(LineFrame &frame) { (void)frame; }

protected:
    // Appends `bytes` to `keep` while it holds less than KeepLimit.
    static void keepSome(Bytes *keep, std::span<const std::uint8_t> bytes);
    // Polls `fd` for `events` (when not 0) and the cancel fd; returns the descriptor's revents,
    // 0 on deadline. Throws Cancelled; a failed poll goes to failWait().
    short waitFor(int fd, short events, Clock::time_point deadline);
    // Reports a failed poll; throws.
    [[noreturn]] virtual void failWait(int error) = 0;

private:
    int mCancelFd = -1;
};

} // namespace Project2
