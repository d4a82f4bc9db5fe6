// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar above the unchanged form, what its items open, and the form's top-right link.
#include "tests/ui/support/WindowWithSim.h"

#include "BuildConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

namespace Project2::Test {
namespace {

// Operates the menus by action, key and mouse, then inspects the widgets that result. item() finds
// an action by its text, trigger() runs it, and visibleTopLevel() searches the application's
// top-level widgets for the window it opened. Tests that depend on layout, focus or the window's
// own visibility call showWindow() first; the others work on the window unshown. The last test
// also connects to the simulator, to read the about box both before and after a ballast is known.
class MenuTest : public WindowWithSim
{
protected:
    QMenuBar *menuBar() { return control<QMenuBar>("menuBar"); }
    // The Designer form: the window's old client area.
    QWidget *formArea() { return control<QWidget>("MyForm"); }

    // The text must match exactly, including the ampersand that marks the underlined letter. A
    // miss records a failure naming the text and the menu, and returns null.
    QAction *item(const char *menu, const QString &text)
    {
        for (QAction *action : control<QMenu>(menu)->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << "no item " << text.toStdString() << " in " << menu;
        return nullptr;
    }

    // A closed window can stay in Qt's list while hidden, so the name alone is not enough. Null
    // means not shown, which lets callers poll this until the window appears.
    static QWidget *visibleTopLevel(const char *name)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(name) && top->isVisible())
                return top;
        return nullptr;
    }

    void showWindow()
    {
        window->show();
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST_F(MenuTest, MenuBarSitsAboveTheUnchangedForm)
{
    showWindow();
    // The bar's height depends on style and font, so it is measured and the other sizes follow
    // from it: a bar of 22 would make the window 1144 by 843.
    const int menuHeight = menuBar()->height();
    EXPECT_GT(menuHeight, 10);
    EXPECT_EQ(menuBar()->geometry(), QRect(0, 0, 1144, menuHeight));
    EXPECT_EQ(formArea()->geometry(), QRect(0, menuHeight, 1144, 821));
    const QSize whole(1144, 821 + menuHeight);
    EXPECT_EQ(window->size(), whole);
    // Equal minimum and maximum sizes must hold the window at its size against this larger
    // request.
    window->resize(1400, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), whole);
    EXPECT_EQ(window->minimumSize(), whole);
    EXPECT_EQ(window->maximumSize(), whole);
    // The form's own coordinates are untouched: the status line is still its lowest line.
    EXPECT_EQ(control("labelSoftState")->parentWidget(), formArea());
    // y() is relative to the parent, so the menu bar's height does not enter into it.
    EXPECT_EQ(control("labelSoftState")->y(), 799);
    EXPECT_EQ(window->windowTitle(), "UV VEXO Control");
}

TEST_F(MenuTest, MenusItemsAndKeys)
{
    QStringList titles;
    for (QAction *menu : menuBar()->actions())
        titles << menu->text();
    // The letters after the ampersands are Ф, В, е and С, all different, so each Alt combination
    // belongs to one menu.
    EXPECT_EQ(titles, (QStringList{"&Файл", "&Вид", "С&ервис", "&Справка"}));

    // Quit is the platform's own standard key, so the comparison follows the platform and names no
    // fixed combination.
    EXPECT_EQ(item("menuFile", "В&ыход")->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(item("menuHelp", "&Руководство пользователя")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_NE(item("menuHelp", "&О программе"), nullptr);
    EXPECT_NE(item("menuService", "&Найти аппарат…"), nullptr);
    EXPECT_NE(item("menuView", "&Обмен по линии"), nullptr);
    EXPECT_TRUE(control<QMenu>("menuService")->menuAction()->isEnabled());
    EXPECT_TRUE(control<QMenu>("menuHelp")->menuAction()->isEnabled());
}

TEST_F(MenuTest, KeyboardOpensMenusAndTheManual)
{
    showWindow();
    window->activateWindow();
    // Shortcuts are delivered only to the active window, so keys sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // Alt and the underlined letter, as typed on the Russian layout the menu speaks.
    const auto ef = static_cast<Qt::Key>(QChar(u'Ф').unicode());
    // Qt's key code for a Cyrillic letter is the Unicode value of its capital, here 0x0424 for Ф,
    // while the event's text carries the small letter.
    QTest::sendKeyEvent(QTest::Press, window.get(), ef, QStringLiteral("ф"), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, window.get(), ef, QStringLiteral("ф"), Qt::AltModifier);
    ASSERT_TRUE(pumpUntil([&] { return control<QMenu>("menuFile")->isVisible(); }));
    QTest::keyClick(control<QMenu>("menuFile"), Qt::Key_Escape);
    // The first Escape closes the popup; this one takes the menu bar out of its keyboard mode, so
    // that F1 below goes to the window.
    QTest::keyClick(menuBar(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !control<QMenu>("menuFile")->isVisible(); }));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_TRUE(pumpUntil([] { return visibleTopLevel("manualWindow") != nullptr; }));
}

TEST_F(MenuTest, ExitClosesTheWindowAndStopsTheExchange)
{
    showWindow();
    // Without this precondition the last check would also pass for an exchange that had never
    // started.
    ASSERT_TRUE(window->exchangeRunning());
    item("menuFile", "В&ыход")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->exchangeRunning());
}

// Both directions are tried: triggering the item must clear the box, and setting the box must
// check the item again.
TEST_F(MenuTest, ToolTipItemAndTheFormsCheckBoxAreOneSwitch)
{
    QAction *tips = item("menuView", "&Показывать подсказки");
    auto *box = control<QCheckBox>("checkBox1");
    EXPECT_TRUE(tips->isCheckable());
    EXPECT_TRUE(tips->isChecked());
    tips->trigger();
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    EXPECT_TRUE(tips->isChecked());
}

TEST_F(MenuTest, ManualShowsTheUsersGuideBuiltIn)
{
    item("menuHelp", "&Руководство пользователя")->trigger();
    QWidget *manual = visibleTopLevel("manualWindow");
    ASSERT_NE(manual, nullptr);
    auto *text = manual->findChild<QTextBrowser *>("manualText");
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.startsWith("UV VEXO Control — руководство пользователя"))
        << shown.left(80).toStdString();
    // The engineer's guide, in the window's language, not the developers' README.
    EXPECT_TRUE(shown.contains("Сервисный режим и коды доступа"));
    EXPECT_TRUE(shown.contains("MB_CON_BREAK"));
    EXPECT_FALSE(shown.contains("compiler cache"));
    // Markdown, not its source.
    EXPECT_FALSE(shown.contains("## "));
    // A second request brings the same window forward.
    item("menuHelp", "&Руководство пользователя")->trigger();
    int manuals = 0;
    // Each comparison adds 0 or 1, so a second visible manual would make the sum 2.
    for (QWidget *top : QApplication::topLevelWidgets())
        manuals += top->objectName() == "manualWindow" && top->isVisible();
    EXPECT_EQ(manuals, 1);
}

// The link is the window's dark blue, not the pure blue of a default link: its darkest pixel is
// the text colour itself.
TEST_F(MenuTest, TopRightLinkDrawsInDarkBlue)
{
    showWindow();
    const QImage image = control("linkLabel1")->grab().toImage();
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed glyph edges blend the text with its background and come out lighter, so the
            // search keeps the darkest pixel and ignores them.
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    EXPECT_LE(darkest.red(), 20);
    EXPECT_LE(darkest.green(), 20);
    // Accepts blue from 119 to 159. The 255 of a default link fails, and so does black text, whose
    // blue is 0.
    EXPECT_NEAR(darkest.blue(), 139, 20) << darkest.name().toStdString();
}

TEST_F(MenuTest, AboutBoxFromTheMenuAndTheLinkTellsProgramAndBallast)
{
    showWindow();
    item("menuHelp", "&О программе")->trigger();
    QWidget *about = visibleTopLevel("aboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(static_cast<QDialog *>(about)->isModal());
    const QString program = about->findChild<QLabel *>("aboutProgram")->text();
    EXPECT_TRUE(program.contains(QString::fromLatin1(BuildConfig::Version)));
    EXPECT_TRUE(program.contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(program.contains("GPL-3.0-or-later"));
    EXPECT_TRUE(program.contains(QString::fromLatin1(BuildConfig::BuildType)));
    // Reads the label anew on each call, because its text must differ once the ballast is
    // connected.
    const auto run = [&] { return about->findChild<QLabel *>("aboutRun")->text(); };
    EXPECT_TRUE(run().contains(simPort())) << run().toStdString();
    EXPECT_TRUE(run().contains("Подключение: не открыто")) << run().toStdString();
    about->close();

    connectToSim();
    ASSERT_TRUE(pumpUntil([&] { return !text("labelDeviceName").contains('?'); }));
    // A click on the top-right link opens the same box, now with the ballast.
    auto *link = control<QLabel>("linkLabel1");
    // The point is given because QTest would otherwise click the centre of the label; this one
    // lies near its left edge, at half height.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
    // Comparing with the earlier pointer shows that closing only hid the box and that the link
    // brings back the same one.
    ASSERT_TRUE(pumpUntil([&] { return visibleTopLevel("aboutBox") == about; }));
    EXPECT_TRUE(run().contains("VEXO UV ballast (simulated)")) << run().toStdString();
    EXPECT_TRUE(run().contains(simPort() + ", 9600 бит/с")) << run().toStdString();
    EXPECT_TRUE(run().contains("адрес 100")) << run().toStdString();
}

} // namespace
} // namespace Project2::Test
