// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LineFrame.h"

#include <cstdint>
#include <span>

// Turns the bytes of one capture into a LineFrame's plain fields. Pure: the capture point fills
// in the times; the tests feed bytes straight in.
namespace Project2::FrameDecoder {

LineFrame decodeRequest(std::span<const std::uint8_t> bytes);
// What was heard while waiting for the answer to `request` (as decodeRequest gave it): the
// answer, an exception, a broken or foreign frame, noise, with the request's echo in front when
// the adapter echoes.
LineFrame decodeAnswer(std::span<const std::uint8_t> bytes, const LineFrame &request);
// Bytes found on the line before a request: a reply that came after its master gave up, or
// somebody else talking.
LineFrame decodeStale(std::span<const std::uint8_t> bytes);
LineFrame noAnswer(const LineFrame &request);
// Bytes pasted by a user: a request if they read as one, otherwise as heard from the line.
LineFrame decodeAny(std::span<const std::uint8_t> bytes);

} // namespace Project2::FrameDecoder
