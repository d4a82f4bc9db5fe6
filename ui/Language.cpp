// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <memory>

// The English texts are built into the window's static library (translations/ in the build
// folder), whose resources register only when asked.
static void initTranslationResource()
{
    Q_INIT_RESOURCE(translations);
}

namespace Project2 {

namespace {

const QString LanguageKey = QStringLiteral("window/language");
// The translators this file installs are children of the application, found again by this name.
const QString TranslatorName = QStringLiteral("vexoTranslator");
const char *const LanguageInUseProperty = "vexoLanguage";

QSettings store()
{
    return QSettings(QStringLiteral("vexo-control"), QStringLiteral("vexo-control"));
}

// The window's own texts in `language`; nothing for Russian, which they are written in.
std::unique_ptr<QTranslator> windowTexts(Language language)
{
    if (language == Language::Russian)
        return {};
    initTranslationResource();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/vexo-control_%1.qm").arg(languageCode(language))))
        return {};
    return translator;
}

// Qt's own texts in `language`; nothing for English, which they are written in. Debian ships
// them in qt6-translations-l10n.
std::unique_ptr<QTranslator> qtTexts(Language language)
{
    if (language == Language::English)
        return {};
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_%1").arg(languageCode(language)),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return {};
    return translator;
}

void install(std::unique_ptr<QTranslator> translator)
{
    QCoreApplication *app = QCoreApplication::instance();
    translator->setObjectName(TranslatorName);
    translator->setParent(app);
    QCoreApplication::installTranslator(translator.release());
}

} // namespace

std::optional<Language> languageFromCode(QStringView code)
{
    if (code == u"ru")
        return Language::Russian;
    if (code == u"en")
        return Language::English;
    return std::nullopt;
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

Language rememberedLanguage()
{
    return languageFromCode(store().value(LanguageKey).toString()).value_or(Language::Russian);
}

void rememberLanguage(Language language)
{
    QSettings settings = store();
    settings.setValue(LanguageKey, languageCode(language));
}

bool useLanguage(Language language)
{
    QCoreApplication *app = QCoreApplication::instance();
    for (QTranslator *old :
         app->findChildren<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    app->setProperty(LanguageInUseProperty, languageCode(language));

    std::unique_ptr<QTranslator> window = windowTexts(language);
    std::unique_ptr<QTranslator> qt = qtTexts(language);
    const bool complete =
        (language == Language::Russian || window) && (language == Language::English || qt);
    for (auto *translator : {&window, &qt})
        if (*translator)
            install(std::move(*translator));
    return complete;
}

Language languageInUse()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return languageFromCode(app->property(LanguageInUseProperty).toString())
        .value_or(Language::Russian);
}

QString textIn(Language language, const char *context, const char *source)
{
    const std::unique_ptr<QTranslator> translator = windowTexts(language);
    const QString translated = translator ? translator->translate(context, source) : QString();
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

} // namespace Project2
