// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <string>

namespace Project2 {

// A status text of the device link in the window's language. The link writes its news in
// Russian and knows nothing of Qt; every text it can write is listed in StatusText.cpp and
// translated here, where the window shows it. A text that ends in a detail after ": " (a
// register number) is matched as its beginning followed by "%1". The window's own status texts
// are translated where they are set.
QString statusText(const std::string &text);

} // namespace Project2
