// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The identity text decoder: any register contents give valid UTF-8 of at most the allowed
// number of characters, without a NUL.
#include "FuzzInput.h"
#include "link/IdentityText.h"

#include <cstdlib>
#include <cstring>

using namespace Project2;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Counts the characters of well-formed UTF-8; -1 when it is not.
long utf8Characters(const std::string &text)
{
    long characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0 || i + length > text.size())
            return -1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return -1;
        i += length;
        ++characters;
    }
    return characters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input in(data, size);
    const std::size_t maxChars = in.byte() % 64;
    // Four bytes a register: the decoder is given ints and must take only their low 16 bits.
    std::vector<int> registers;
    const auto rest = in.rest();
    for (std::size_t i = 0; i + 4 <= rest.size() && registers.size() < 64; i += 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, rest.data() + i, 4);
        registers.push_back(static_cast<int>(v));
    }
    const std::string text = DecodeIdentityText(registers, maxChars);
    const long characters = utf8Characters(text);
    require(characters >= 0);
    require(static_cast<std::size_t>(characters) <= maxChars);
    require(static_cast<std::size_t>(characters) <= 2 * registers.size());
    require(text.find('\0') == std::string::npos);
    return 0;
}
