// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/SuperServicePassword.h"

#include "SuperServicePasswordHash.h"

#include <sodium.h>

namespace Project2 {

bool IsSuperServicePassword(std::string_view text)
{
    // sodium_init() is safe to call again and from several threads; it fails only when the
    // system gives no randomness, and then no check can be trusted.
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(BuildConfig::SuperServicePasswordHash, text.data(),
                                    text.size()) == 0;
}

} // namespace Project2
