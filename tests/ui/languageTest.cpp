// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's language: «Справка» → «Язык» remembers a choice for the next start, --lang
// overrides it for one run, and a window started in English speaks it everywhere, Qt's own
// texts included.
#include "tests/ui/support/SpokenTexts.h"
#include "tests/ui/support/WindowWithSim.h"

#include "ui/Language.h"
#include "ui/StartOptions.h"
#include "ui/tools/FinderWindow.h"
#include "ui/tools/LineViewWindow.h"
#include "ui/trends/TrendsWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextEdit>

#include <initializer_list>

namespace Project2::Test {
namespace {

// The language of a run started with `arguments`, and the complaint about its --lang, if any.
Language languageForRun(const QStringList &arguments)
{
    StartOptions::Options options;
    options.parser.parse(QStringList{QStringLiteral("vexo-control")} + arguments);
    return StartOptions::languageForRun(options);
}

QString languageError(const QStringList &arguments)
{
    StartOptions::Options options;
    options.parser.parse(QStringList{QStringLiteral("vexo-control")} + arguments);
    return options.languageError();
}

class LanguageTest : public WindowWithSim
{
protected:
    void TearDown() override
    {
        if (window)
            window->close();
        window.reset();
        useLanguage(Language::Russian);
    }

    QAction *languageItem(Language language)
    {
        return control<QAction>(
            qPrintable(QStringLiteral("actionLanguage_") + languageCode(language)));
    }

    // Chooses `language` in the menu and returns the note it showed, if any.
    QStringList choose(Language language)
    {
        const MessageBoxCatcher boxes;
        languageItem(language)->trigger();
        QCoreApplication::processEvents();
        QStringList notes;
        for (const auto &seen : boxes.seen())
            notes << seen.text;
        return notes;
    }
};

TEST_F(LanguageTest, MenuChoiceIsRememberedLangOverridesItAndTheWindowSpeaksIt)
{
    // A first start speaks Russian, whatever the desktop's language.
    EXPECT_EQ(rememberedLanguage(), Language::Russian);
    EXPECT_EQ(languageForRun({}), Language::Russian);
    EXPECT_EQ(control<QMenu>("menuLanguage")->menuAction()->text(), "&Язык");
    EXPECT_TRUE(languageItem(Language::Russian)->isChecked());

    // English in the menu: remembered, and the note says when, in English.
    EXPECT_EQ(choose(Language::English),
              QStringList{"The window's language changes at the next start of the program."});
    EXPECT_EQ(rememberedLanguage(), Language::English);
    EXPECT_EQ(languageForRun({}), Language::English);
    // --lang wins for its run and leaves the choice alone.
    EXPECT_EQ(languageForRun({"--lang", "ru"}), Language::Russian);
    EXPECT_EQ(rememberedLanguage(), Language::English);
    EXPECT_TRUE(languageError({"--lang", "en"}).isEmpty());
    EXPECT_TRUE(languageError({"--lang", "de"}).contains("--lang de"));

    // The next start, in English, connected to the ballast.
    window->close();
    window.reset();
    ASSERT_TRUE(useLanguage(languageForRun({})));
    window = std::make_unique<MyForm>(QStringList{simPort()});
    window->show();
    EXPECT_TRUE(languageItem(Language::English)->isChecked());
    QStringList titles;
    for (QAction *menu : control<QMenuBar>("menuBar")->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Tools", "&Help"}));
    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return text("labelSoftState") == "Data received"; }))
        << text("labelSoftState").toStdString();
    ASSERT_TRUE(pumpUntil([&] { return !text("labelDeviceName").contains('?'); }));
    expectEnglish(window.get());

    // The windows around the form speak it too.
    for (QWidget *tool :
         std::initializer_list<QWidget *>{window->showTrends(), window->openLineView()}) {
        ASSERT_NE(tool, nullptr);
        expectEnglish(tool);
    }
    const auto topLevel = [](const char *name) -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                return top;
        return nullptr;
    };
    for (QAction *action : control<QMenu>("menuHelp")->actions())
        if (action->text() == "&About" || action->text() == "User &manual")
            action->trigger();
    ASSERT_NE(topLevel("aboutBox"), nullptr);
    expectEnglish(topLevel("aboutBox"));
    // The user's guide in English, naming the English menus.
    ASSERT_NE(topLevel("manualWindow"), nullptr);
    EXPECT_EQ(topLevel("manualWindow")->windowTitle(), "User manual — UV VEXO Control");
    expectEnglish(topLevel("manualWindow"));
    const auto *guide = topLevel("manualWindow")->findChild<QTextBrowser *>("manualText");
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->toPlainText().contains("Tools → Find ballast…"));
    // Last: the search takes the port over.
    FinderWindow *finder = window->openFinder();
    ASSERT_NE(finder, nullptr);
    expectEnglish(finder);

    // Qt's own texts follow: no Russian ones loaded.
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancel");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), "Close");

    // Back to Russian: the note speaks Russian, and the choice is kept.
    EXPECT_EQ(choose(Language::Russian),
              QStringList{"Язык окна сменится при следующем запуске программы."});
    EXPECT_EQ(rememberedLanguage(), Language::Russian);
}

} // namespace
} // namespace Project2::Test
