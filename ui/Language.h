// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Project2 {

// The languages the window speaks. Its texts are written in Russian, the ballast maker's own, and
// are the source of every translation; Russian is also the default whatever the desktop's
// language. English comes from translations/vexo-control_en.ts, built into the program.
enum class Language { Russian, English };

// "ru" and "en", as --lang and the settings file write them; nothing for any other text.
std::optional<Language> languageFromCode(QStringView code);
QString languageCode(Language language);

// The language chosen in «Справка» → «Язык», kept in the settings file for the next starts;
// Russian until one is chosen (and for an entry not understood).
Language rememberedLanguage();
void rememberLanguage(Language language);

// Installs the window's texts and Qt's own (standard buttons, context menus) in `language`, in
// place of whatever an earlier call installed. Texts already shown stay as they are: the window
// takes its language at its start. False when a translation could not be loaded; the texts it
// would have translated then stay in their source language.
bool useLanguage(Language language);
// The language the last useLanguage() installed; Russian before any.
Language languageInUse();

// `source` (of `context`) in `language`, whichever language is in use.
QString textIn(Language language, const char *context, const char *source);

} // namespace Project2
