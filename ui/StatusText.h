// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/LinkStatus.h"

#include <QString>

#include <string>

namespace Project2 {

// The status line's text for what the link reports, in the window's language; a window text is
// shown as the window worded it.
QString statusText(const LinkStatus &status);
// The same in the form's own words, untranslated: what a recording keeps as the status line's
// message, whatever the window's language.
std::string statusSourceText(const LinkStatus &status);
// A message that a recording kept (the form's own words) in the window's language; a text that
// is not one of the link's is shown as it was kept.
QString recordedStatusText(const std::string &text);

// A message of the window's own for the status line, worded (and translated) by the window.
LinkStatus windowStatus(const QString &text, StatusColor color);

} // namespace Project2
