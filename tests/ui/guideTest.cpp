// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's guide as F1 shows it, in each language: every window a menu item opens has its
// section, named by the menu path the engineer follows, with a picture of that window in that
// language; and no picture is ever wider than the guide's text, whatever the window's width.
#include "tests/ui/support/WindowWithSim.h"
#include "ui/Language.h"
#include "ui/help/GuideBrowser.h"
#include "ui/help/ManualWindow.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace Project2 {
void PrintTo(Language language, std::ostream *out)
{
    *out << languageCode(language).toStdString();
}
} // namespace Project2

namespace Project2::Test {
namespace {

// What each item of the menus opens: the picture of its window in the guide, or nothing for an
// item that opens no window of ours (a file dialog, a switch, a submenu, the guide itself).
struct MenuItem
{
    const char *text; // as the form's source writes it
    const char *picture;
};
constexpr MenuItem MenuItems[] = {
    {"&Открыть запись…", "trends"}, // a recording opens in a trends window
    {"&Сохранить запись…", nullptr},
    {"&Автозапись", nullptr},
    {"Сохранить &настройки аппарата…", nullptr},
    {"С&равнить с файлом…", "compare"},
    {"Отчёт о &посещении…", "report"},
    {"В&ыход", nullptr},
    {"&Показывать подсказки", nullptr},
    {"&Тренды", "trends"},
    {"&Обмен по линии", "lineview"},
    {"&Все аппараты на линии", "overview"},
    {"&Найти аппарат…", "finder"},
    {"&Руководство пользователя", nullptr},
    {"&Язык", nullptr},
    {"&О программе", "about"},
};
// Shown in the guide besides: the form, and the windows the overview opens.
constexpr const char *OtherPictures[] = {"form", "overview-trends", "batch"};

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The picture names the guide shows, in the order it shows them.
QStringList picturesOf(const QTextDocument &document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names << it.fragment().charFormat().toImageFormat().name();
    return names;
}

class GuideTest : public testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(useLanguage(GetParam()));
        manual = std::make_unique<ManualWindow>(nullptr);
        browser = manual->findChild<GuideBrowser *>(QStringLiteral("manualText"));
        ASSERT_NE(browser, nullptr);
    }
    void TearDown() override
    {
        manual.reset();
        useLanguage(Language::Russian);
    }

    QString language() const { return languageCode(GetParam()); }

    // «Файл» → «Отчёт о посещении…» in Russian, File → Visit report… in English.
    QString menuPath(const QMenu &menu, const QAction &item) const
    {
        const QString pattern = GetParam() == Language::Russian ? QStringLiteral("«%1» → «%2»")
                                                                : QStringLiteral("%1 → %2");
        return pattern.arg(withoutMnemonic(menu.title()), withoutMnemonic(item.text()));
    }

    std::unique_ptr<ManualWindow> manual;
    GuideBrowser *browser = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Languages, GuideTest,
                         testing::Values(Language::Russian, Language::English),
                         [](const auto &info) { return languageCode(info.param).toStdString(); });

TEST_P(GuideTest, EveryWindowOfTheMenusHasItsSectionAndItsPictureInTheGuidesLanguage)
{
    const QString text = browser->document()->toPlainText();
    const QStringList pictures = picturesOf(*browser->document());
    const auto expectPicture = [&](const QString &picture) {
        const QString name = language() + QLatin1Char('/') + picture + QStringLiteral(".png");
        EXPECT_TRUE(pictures.contains(name)) << name.toStdString();
    };

    MyForm form;
    int windows = 0;
    for (const char *menuName : {"menuFile", "menuView", "menuService", "menuHelp"}) {
        const auto *menu = form.findChild<QMenu *>(QLatin1String(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const MenuItem *known = nullptr;
            for (const MenuItem &item : MenuItems)
                if (textIn(GetParam(), "Project2::MyForm", item.text) == action->text())
                    known = &item;
            ASSERT_NE(known, nullptr) << "a new item: say in the guide what it opens and add it "
                                         "here: "
                                      << action->text().toStdString();
            if (!known->picture)
                continue;
            ++windows;
            const QString path = menuPath(*menu, *action);
            EXPECT_TRUE(text.contains(path)) << path.toStdString();
            expectPicture(QString::fromLatin1(known->picture));
        }
    }
    EXPECT_EQ(windows, 8);
    for (const char *picture : OtherPictures)
        expectPicture(QString::fromLatin1(picture));

    // Each picture is in the program and in the guide's own language.
    for (const QString &name : pictures) {
        EXPECT_TRUE(name.startsWith(language() + QLatin1Char('/'))) << name.toStdString();
        EXPECT_FALSE(QImage(QStringLiteral(":/manual/") + name).isNull()) << name.toStdString();
    }
}

// At the window's own size, on a laptop's whole screen and narrowed by hand, each picture fits
// the text's width (scaled down, never cut or scrolled sideways) and none is blown up.
TEST_P(GuideTest, NoPictureIsWiderThanTheGuidesText)
{
    manual->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manual.get()));
    for (const QSize size : {manual->size(), QSize(1366, 738), QSize(520, 600)}) {
        SCOPED_TRACE(std::to_string(size.width()));
        manual->resize(size);
        ASSERT_TRUE(pumpUntil([&] { return browser->viewport()->width() < size.width(); }));
        QCoreApplication::processEvents();
        const int room = browser->pictureWidth();
        EXPECT_LE(room, browser->viewport()->width());
        int pictures = 0;
        QTextDocument *document = browser->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().isImageFormat())
                    continue;
                ++pictures;
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                const QImage natural(QStringLiteral(":/manual/") + format.name());
                SCOPED_TRACE(format.name().toStdString());
                EXPECT_LE(format.width(), room);
                EXPECT_LE(format.width(), natural.width());
                EXPECT_TRUE(format.width() == room || format.width() == natural.width());
                EXPECT_NEAR(format.height() / format.width(),
                            double(natural.height()) / natural.width(), 0.01);
            }
        EXPECT_EQ(pictures, 10);
        EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
    }
}

} // namespace
} // namespace Project2::Test
