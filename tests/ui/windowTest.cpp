// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole window, offscreen: its fixed frame, the controls as they stand when it opens, text
// that fits, tooltips, pictures, and the start and end of the exchange thread.
#include "tests/support/SimProcess.h"
#include "tests/support/WaitUntil.h"
#include "ui/Language.h"
#include "ui/LastConnection.h"
#include "ui/LastFolder.h"
#include "ui/MyForm.h"
#include "ui/ScreenFit.h"
#include "ui/widgets/AutoSizeLabel.h"
#include "ui/widgets/FittingLabel.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/PictureLabel.h"
#include "ui/widgets/SettledScrollBar.h"
#include "ui/widgets/UserSpinBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace Project2 {
// Test names and messages say "ru" and "en".
void PrintTo(Language language, std::ostream *out)
{
    *out << languageCode(language).toStdString();
}
} // namespace Project2

using namespace Project2;

namespace {

// Waits up to the timeout for something that needs the GUI thread's help. The condition runs the
// event loop itself before each look, so queued signals, timers and repaints get their turn
// between two checks. Waiting on the bare condition would leave whatever they update unchanged
// until the timeout.
bool eventually(const std::function<bool()> &condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return Test::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        timeout);
}

// Controls of the form: every widget with a name of ours (Qt's inner parts are unnamed or "qt_").
QList<QWidget *> controlsOf(QWidget *form)
{
    QList<QWidget *> controls;
    // findChildren goes down the whole tree, so controls nested in group boxes are included.
    // Windows are left out because menus and other popups are placed in screen coordinates, which
    // would make no sense against a parent's rectangle.
    for (QWidget *w : form->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_") && !w->isWindow())
            controls << w;
    return controls;
}

} // namespace

// Gives each test a freshly built, not yet shown form. Tests that check opening states work on it
// as it is; those that need exposure, tooltips or closing call showForm first.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to come before the form is built, as the constructor sets the opening state
        // that the tests compare with.
        LastConnection::forget();
        form = std::make_unique<MyForm>();
    }

    // Looks a control up by object name and type together, so a control that exists under that
    // name but has another class comes back as null too. The check is an EXPECT because gtest's
    // ASSERT macros need a function that returns void. The failure is recorded and the null goes
    // on to the caller, which is why some tests follow with ASSERT_NE.
    template <typename T = QWidget> T *control(const char *name) const
    {
        auto *found = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // show() returns before the window is exposed, hence the wait. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Owned by the fixture, but tests may replace or reset it: some build a form with other
    // arguments, and the closing test destroys it early to cover the destructor.
    std::unique_ptr<MyForm> form;
};

// The window in each language it speaks, installed before the window is built, as at a start.
class WindowInLanguageTest : public WindowTest, public ::testing::WithParamInterface<Language>
{
protected:
    // The language is set first because the base SetUp builds the form. If the language can't be
    // installed, the base SetUp is skipped and form stays null; gtest then leaves out the test
    // body but still runs TearDown, where resetting a null pointer does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(useLanguage(GetParam()));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // The form goes first, so no window is alive while the language changes. Russian is put
        // back because the plain WindowTest cases compare with Russian texts and run in the same
        // process.
        form.reset();
        useLanguage(Language::Russian);
    }

    // Shown, with the first refresh's texts in place (the state area's, the status line's).
    void showRefreshedForm()
    {
        // labelVEXOStatus serves as the sign of the first refresh: it is empty until then. Checks
        // of text width or language made earlier would pass over labels that are still blank.
        showForm();
        ASSERT_TRUE(
            eventually([&] { return !control<QLabel>("labelVEXOStatus")->text().isEmpty(); }));
    }

    // In English nothing of the window is left in Russian: a text missed by the translation
    // system, or looked up in another context than the one it was translated in, shows here.
    void expectSpoken(const QString &text, const QString &where) const
    {
        // Covers the Cyrillic block, U+0400 to U+04FF, so a single Russian letter in an otherwise
        // English text is enough to fail. Being static, the pattern is compiled once for the
        // hundreds of calls.
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        if (GetParam() == Language::English) {
            EXPECT_FALSE(text.contains(cyrillic))
                << where.toStdString() << ": " << text.toStdString();
        }
    }
};

// The language code becomes the last part of the test name, as in
// Languages/WindowInLanguageTest.EveryTextFitsItsControl/en. gtest accepts only letters, digits
// and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Languages, WindowInLanguageTest,
                         ::testing::Values(Language::Russian, Language::English),
                         [](const auto &info) { return languageCode(info.param).toStdString(); });

// ---- frame and placement -----------------------------------------------------------------------

TEST_F(WindowTest, FixedClientAreaTitleAndNoMaximize)
{
    showForm();
    EXPECT_EQ(form->windowTitle(), "UV VEXO Control");
    // The form's area under the menu bar; the window is that plus the menu bar, fixed.
    QWidget *area = control("MyForm");
    EXPECT_EQ(area->size(), QSize(1144, 821));
    // The menu bar's height depends on style and font, so it is read from where the area starts
    // and not written down. With a bar of 22 pixels the area lies at y = 22 and the whole window
    // is 1144 x 843.
    const QSize whole(1144, area->y() + 821);
    EXPECT_EQ(form->size(), whole);
    EXPECT_EQ(form->minimumSize(), whole);
    EXPECT_EQ(form->maximumSize(), whole);
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes make Qt clamp the request, so the larger size must leave no
    // trace.
    form->resize(1400, 1000);
    EXPECT_EQ(form->size(), whole);
    EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_P(WindowInLanguageTest, EveryControlLiesInsideItsContainer)
{
    showRefreshedForm();
    const QList<QWidget *> controls = controlsOf(form.get());
    // Guards the loop below: if the names were lost, controlsOf would return few or no widgets and
    // the geometry checks would pass without checking anything.
    EXPECT_GT(controls.size(), 190);
    for (QWidget *w : controls) {
        const QRect container = w->parentWidget()->rect();
        // Both rectangles are in the parent's coordinates. Touching the edge is allowed: in a
        // container 100 wide, a control at x = 0 with width 100 passes and one with width 101
        // fails. Hidden controls are checked as well, since they may be shown later.
        EXPECT_TRUE(container.contains(w->geometry()))
            << w->objectName().toStdString() << " at " << w->x() << "," << w->y() << " "
            << w->width() << "x" << w->height() << " outside "
            << w->parentWidget()->objectName().toStdString();
    }
    // The lowest line of the window, the status line.
    EXPECT_EQ(control("labelSoftState")->y(), 799);
}

// On a screen smaller than the form the form keeps its size and layout and scrolls inside a
// window that fits; on one large enough it is shown as it is. A scale factor of 1.5 shrinks the
// screen's area in the window's own pixels.
TEST_F(WindowTest, OnASmallScreenTheFormScrollsAtItsExactSize)
{
    struct Row
    {
        QSize screen;
        double scale;
        bool scrolls;
    };
    const QSize formSize = form->size();
    for (const Row &row : {Row{{1366, 768}, 1.0, true}, Row{{1280, 720}, 1.0, true},
                           Row{{1920, 1080}, 1.5, true}, Row{{1920, 1080}, 1.0, false}}) {
        // Worked through: 1366x768 at 1.0 leaves 1366x736. 1920x1080 at 1.5 is 1280x720 and leaves
        // 1280x688, too low for a form at least 821 high. At 1.0 it leaves 1920x1048, where the
        // form fits and no scrolling is expected.
        const QRect available(QPoint(0, 0), row.screen / row.scale - QSize(0, 32));
        SCOPED_TRACE(std::to_string(available.width()) + "x" + std::to_string(available.height()));
        auto fitted = ScreenFit::present(*form, available);
        // A null result means the form was shown on its own; otherwise the returned scroll area
        // presents it. ASSERT is used because the rest of the row depends on which of the two
        // happened.
        ASSERT_EQ(fitted != nullptr, row.scrolls);
        EXPECT_EQ(form->size(), formSize);
        if (fitted) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fitted.get()));
            EXPECT_LE(fitted->width(), available.width());
            EXPECT_LE(fitted->height(), available.height());
            EXPECT_GT(fitted->verticalScrollBar()->maximum(), 0);
            // Where the width fits, only the height scrolls.
            if (available.width() >= formSize.width() + 40) {
                EXPECT_EQ(fitted->horizontalScrollBar()->maximum(), 0);
            }
            // The status line at the form's foot is reached by scrolling.
            fitted->verticalScrollBar()->setValue(fitted->verticalScrollBar()->maximum());
            const QWidget *status = control("labelSoftState");
            // The point lies just below the label's last pixel row, so a foot equal to the
            // viewport height means the label sits flush with the lower edge and is fully visible.
            const QPoint foot = status->mapTo(fitted->viewport(), QPoint(0, status->height()));
            EXPECT_LE(foot.y(), fitted->viewport()->height());
            // Pictures are saved only when the variable names a folder; a normal run writes
            // nothing. The file name carries the row's screen size, not the scaled area.
            if (const QByteArray dir = qgetenv("VEXO_SCREENSHOT_DIR"); !dir.isEmpty())
                fitted->grab().save(QString::fromLocal8Bit(dir) +
                                    QStringLiteral("/small-screen-%1x%2.png")
                                        .arg(row.screen.width())
                                        .arg(row.screen.height()));
        }
        // The scroll area is destroyed while the form it presents is still alive, and only then is
        // the form replaced, so each row starts from an untouched one. make_unique finishes before
        // the old form is deleted, so two forms exist for a moment.
        fitted.reset();
        form = std::make_unique<MyForm>();
    }
}

// Every file dialog starts in the folder where the user last chose a file, in any of them.
TEST_F(WindowTest, FileDialogsStartWhereTheUserLastChoseAFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Only the folder part matters here: the file is never created, and the dialog is expected to
    // open in the folder that would hold it.
    LastFolder::remember(folder.filePath(QStringLiteral("settings.vexo.json")));
    QString startedIn;
    QTimer answer;
    // trigger() below doesn't return until the dialog is finished, so the dialog has to be
    // answered from inside its own event loop. The timer fires there every 5 ms, looks for a
    // visible file dialog, notes its folder and rejects it, which lets trigger() return without a
    // file being chosen. If no dialog appears, startedIn stays empty and the final comparison
    // fails.
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible()) {
                startedIn = dialog->directory().absolutePath();
                dialog->reject();
            }
    });
    answer.start(5);
    // The menu item is found by its Russian text, the language of the plain fixture. If that
    // caption changes, nothing is triggered and the test fails on an empty folder.
    for (QAction *action : control<QMenu>("menuFile")->actions())
        if (action->text() == QStringLiteral("&Сохранить запись…"))
            action->trigger();
    answer.stop();
    EXPECT_EQ(startedIn, QDir(folder.path()).absolutePath());
}

TEST_F(WindowTest, StatesWhenTheWindowOpens)
{
    struct Row
    {
        const char *name;
        bool enabled;
        bool hidden;
    };
    const Row rows[] = {
        {"groupBoxControlOnLine", false, false},
        {"groupBoxSetupSetting", false, false},
        {"groupBoxCalibr", true, true},
        {"labelAttentionOnOffAfterStart", true, true},
        {"buttonResetLampResource", true, true},
        {"buttonResetMaxPoints", true, true},
        {"progressBarGetSetupForStabPrc", false, false},
        {"progressBarGetLoadPowerPrc", false, false},
        {"progressBarGetLampCurrentPrc", false, false},
        {"labelServiceModeIndicator", true, false},
        {"buttonInputService", false, false},
        {"buttonSaveSetting", false, false},
        {"button1", false, false},
        {"cmbCommPort", true, false},
        {"numericUpDownMbAdr", true, false},
        {"buttonSetMBAdr100", true, false},
        {"checkBox1", true, false},
        {"textBoxLogin", true, false},
    };
    for (const Row &row : rows) {
        QWidget *w = control(row.name);
        // isEnabledTo the parent asks for the control's own state. Plain isEnabled would also
        // report false for a child of a disabled group such as groupBoxControlOnLine, hiding what
        // the child itself was set to.
        EXPECT_EQ(w->isEnabledTo(w->parentWidget()), row.enabled) << row.name;
        // The window isn't shown here, so isVisible would be false for every control; isHidden
        // tells apart the ones that were hidden on purpose.
        EXPECT_EQ(w->isHidden(), row.hidden) << row.name;
    }
    EXPECT_TRUE(control<QCheckBox>("checkBox1")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("checkBoxAutoConnect")->isChecked());
    auto *password = control<QLineEdit>("textBoxLogin");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The mask character comes from the style and not from the line edit, so the style is asked
    // with this very widget, which lets it answer for this box alone.
    EXPECT_EQ(
        password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
        '*');
    for (const char *dump : {"richTextBoxMBAnRegData", "richTextBoxMBHoldRegData"}) {
        auto *box = control<QTextEdit>(dump);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

// ---- input controls --------------------------------------------------------------------------

TEST_F(WindowTest, NumberBoxesOpenWithTheirRangesStepsAndValues)
{
    struct Row
    {
        const char *name;
        double min, max, step;
        int decimals;
        double value;
    };
    const Row rows[] = {
        {"numericUpDownMbAdr", 1, 247, 1, 0, 100},
        {"numericUpDownHeatingCathodesTime", 0, 15, 1, 0, 15},
        {"numericUpDownHeatingCathodesCurrent", 0, 10, 0.1, 1, 8.0},
        {"numericUpDownHeatingLampPrc", 0, 100, 1, 0, 75},
        {"numericUpDownHeatingLampTime", 0, 255, 1, 0, 30},
        {"numericUpDownNominalLampPower", 0, 1000, 0, 0, 450},
        {"numericUpDownNominalLampCurrent", 0, 10, 0.1, 1, 8.0},
        {"numericUpDownTimeBeforStart", 0, 255, 1, 0, 3},
        {"numericUpDownVoltageCalibr", -20, 20, 1, 0, 0},
        {"numericUpDownLampCurrentCalibr", -20, 20, 1, 0, 0},
        {"numericUpDownPowerCalibr", -20, 20, 1, 0, 0},
        {"numericUpDownDeviceMBAutoOffTimeIfDisconnected", 0, 512, 1, 0, 100},
        {"numericUpDownDeviceMBAdr", 0, 247, 1, 0, 100},
    };
    for (const Row &row : rows) {
        auto *box = control<UserSpinBox>(row.name);
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->minimum(), row.min) << row.name;
        EXPECT_DOUBLE_EQ(box->maximum(), row.max) << row.name;
        EXPECT_DOUBLE_EQ(box->singleStep(), row.step) << row.name;
        // A box may hold more digits than it shows; the user sees the shown ones.
        const int shown = box->shownDecimals() >= 0 ? box->shownDecimals() : box->decimals();
        EXPECT_EQ(shown, row.decimals) << row.name;
        EXPECT_DOUBLE_EQ(box->value(), row.value) << row.name;
        // With tracking off, valueChanged comes once when the entry is finished. Typing 247 would
        // otherwise report 2, 24 and 247 in turn, and each of them could be taken for a setting.
        EXPECT_FALSE(box->keyboardTracking()) << row.name;
        // 11.25 pt at 96 dpi: 11.25 * 96 / 72 = 15 pixels. QFontInfo gives the size of the font
        // really in use.
        EXPECT_EQ(QFontInfo(box->font()).pixelSize(), 15) << row.name;
    }
    EXPECT_TRUE(control<UserSpinBox>("numericUpDownNominalLampCurrent")->isGroupSeparatorShown());
}

TEST_F(WindowTest, ListsHoldTheirItemsInOrderAndOpenWithNoSelection)
{
    const QStringList speeds = {"1200",  "2400",  "4800",  "9600",  "14400", "19200",
                                "28800", "38400", "57600", "76800", "115200"};
    const QStringList parities = {"None", "Even", "Odd"};
    const QStringList stopBits = {"1", "2"};
    // The port scan at start-up selects the chosen line settings when this machine has a port,
    // so only the lists that it leaves alone are sure to open empty.
    struct Row
    {
        const char *name;
        QStringList items;
        bool editable;
        bool opensEmpty;
    };
    const std::vector<Row> rows = {
        {"cmbCommSpeed", speeds, false, false},
        {"cmbCommParity", parities, false, false},
        {"cmbCommStopBits", stopBits, false, false},
        {"comboBoxDeviceMBBaudRate", speeds, false, true},
        {"comboBoxDeviceMBStopBits", stopBits, false, true},
        {"comboBoxDeviceMBParity", parities, false, true},
        {"comboBox1",
         {"Пользовательские настройки", "Лампа 1 (P=450Вт, Iкат = 5А, Tкат = 20сек)",
          "Лампа 2 (P=800Вт, Iкат = 8А, Tкат = 15сек)",
          "Лампа 3 (P=127Вт, Iкат = 4А, Tкат = 10сек)"},
         true,
         true},
    };
    for (const Row &row : rows) {
        auto *box = control<QComboBox>(row.name);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Comparing whole lists checks the count, the texts and the order at once, so an inserted
        // or swapped item fails even where the selection looks right.
        EXPECT_EQ(items, row.items) << row.name;
        if (row.opensEmpty) {
            // Qt selects the first item when a list without a selection is filled, so an index of
            // -1 has to be set on purpose after filling.
            EXPECT_EQ(box->currentIndex(), -1) << row.name;
        }
        EXPECT_EQ(box->isEditable(), row.editable) << row.name;
    }
}

TEST_F(WindowTest, BarsOpenAt75WithinTheirRange)
{
    for (const char *name : {"hScrollBarSetPowerOnLine", "hScrollBarSetPowerAfterStart"}) {
        auto *bar = control<SettledScrollBar>(name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        // The opening value equals the minimum, 75, so a bar that was never given its value and
        // one given a value below the range look the same here; the tuple pins range, steps and
        // value together.
        EXPECT_EQ(std::tuple(bar->minimum(), bar->maximum(), bar->singleStep(), bar->pageStep(),
                             bar->value()),
                  std::tuple(75, 100, 1, 1, 75))
            << name;
    }
    for (const char *name : {"progressBarGetSetupForStabPrc", "progressBarGetLoadPowerPrc",
                             "progressBarGetLampCurrentPrc"}) {
        auto *bar = control<QProgressBar>(name);
        EXPECT_EQ(std::tuple(bar->minimum(), bar->maximum(), bar->value()), std::tuple(75, 100, 75))
            << name;
        // These bars open disabled, so the Disabled colour group is the one they are painted with.
        // Setting only the active group's highlight would not show.
        EXPECT_EQ(bar->palette().color(QPalette::Disabled, QPalette::Highlight),
                  QColor(205, 92, 92));
    }
}

// ---- pictures --------------------------------------------------------------------------------

TEST_F(WindowTest, PictureControlsShowTheirListsFromTheStart)
{
    struct Row
    {
        const char *name;
        int count;
        QSize size;
        int index;
    };
    const Row rows[] = {
        {"buttonConnect", 3, {30, 30}, 0},
        {"buttonInputService", 2, {36, 36}, 0},
        {"buttonSaveSetting", 4, {36, 36}, 0},
        {"buttonApplyTemplate", 3, {20, 20}, 0},
        {"buttonAddTemplate", 3, {20, 20}, 1},
        {"buttonDeleteTemplate", 3, {20, 20}, 2},
        {"butOnOffOnline", 2, {36, 45}, 0},
        {"butOnOffAfterStart", 2, {36, 45}, 0},
        {"labelStabModeSelector", 2, {42, 20}, 0},
        {"labelSwitchEnableProtectionLeakageFromLampCable", 2, {42, 20}, 0},
        {"labelSwitchEnableProtectionLeakageInLampCable", 2, {42, 20}, 0},
        {"labelSwitchDeviceMBAutoOffEnableIfDisconnected", 2, {42, 20}, 0},
        {"labelStartModeSelector", 5, {233, 45}, 0},
        {"labelSystemState", 18, {131, 45}, 17},
    };
    for (const Row &row : rows) {
        // Points at the control's own list, so nothing is copied and the pointer is good as long
        // as the form lives. It stays null when the name belongs to neither kind of picture
        // control, and the ASSERT below stops before it is used.
        const ImageList *list = nullptr;
        int index = -1;
        if (auto *button = form->findChild<PictureButton *>(row.name)) {
            list = &button->imageList();
            index = button->imageIndex();
        } else if (auto *label = form->findChild<PictureLabel *>(row.name)) {
            list = &label->imageList();
            index = label->imageIndex();
        }
        ASSERT_NE(list, nullptr) << row.name;
        // Indexes count from 0: labelSystemState holds 18 pictures and opens on 17, its last one.
        EXPECT_EQ(index, row.index) << row.name;
        ASSERT_EQ(list->count(), row.count) << row.name;
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_FALSE(list->pixmap(i).isNull()) << row.name << " picture " << i;
            EXPECT_EQ(list->pixmap(i).size(), row.size) << row.name << " picture " << i;
        }
    }
    EXPECT_EQ(control<QLabel>("labelStartModeSelector")->text(), "?");
    EXPECT_EQ(control<QLabel>("pictureBox1")->pixmap().size(), QSize(150, 22));
    EXPECT_TRUE(control<QPushButton>("button1")->icon().isNull());
}

// ---- fonts and text ----------------------------------------------------------------------------

TEST_F(WindowTest, FontsArePixelSizedFromTheirDesignPoints)
{
    // The expected family depends on the machine. Where Wine's bold Tahoma file is present the
    // value boxes must use it, elsewhere they must fall back to Liberation Sans.
    const QString tahoma = QFile::exists("/usr/share/wine/fonts/tahomabd.ttf")
                               ? QStringLiteral("Tahoma")
                               : QStringLiteral("Liberation Sans");
    struct Row
    {
        const char *name;
        int pixels;
        bool bold;
        QString family;
    };
    const std::vector<Row> rows = {
        {"groupBox1", 13, true, "Liberation Sans"},           // group captions, 9.75 pt bold
        {"groupBox2", 13, true, "Liberation Sans"},           // inherits the settings group's font
        {"label3", 13, false, "Liberation Sans"},             // static captions, 9.75 pt
        {"numericUpDownMbAdr", 15, false, "Liberation Sans"}, // 11.25 pt
        {"comboBox1", 12, false, "Liberation Sans"},          // 9 pt
        {"labelServiceModeIndicator", 12, true, "Liberation Sans"},
        {"label19", 11, false, "Liberation Sans"}, // 8.25 pt
        {"labelGetLampCurrentPrc", 11, true, "Liberation Sans"},
        {"labelStartModeSelector", 11, true, "Liberation Sans"},
        {"richTextBoxMBAnRegData", 11, false, "Liberation Sans"},
        {"textBoxVoltage", 21, true, tahoma},             // Tahoma 15.75 pt bold
        {"labelSoftState", 11, false, "Liberation Sans"}, // the window's default font
    };
    for (const Row &row : rows) {
        // QFontInfo describes the font that was matched, not the one asked for, so a missing
        // family shows up here. Sizes follow points * 96 / 72: 9.75 gives 13, 8.25 gives 11 and
        // 15.75 gives 21.
        const QFontInfo font(control(row.name)->font());
        EXPECT_EQ(font.pixelSize(), row.pixels) << row.name;
        EXPECT_EQ(font.bold(), row.bold) << row.name;
        EXPECT_EQ(font.family(), row.family) << row.name;
    }
}

TEST_P(WindowInLanguageTest, EveryTextFitsItsControl)
{
    showRefreshedForm();
    expectSpoken(form->windowTitle(), QStringLiteral("title"));
    // The language menu names each language in itself.
    for (const QAction *action : form->findChildren<QAction *>())
        if (!action->objectName().startsWith(u"actionLanguage_"))
            expectSpoken(action->text(), QStringLiteral("menu item"));
    // Each control goes through two separate chains: first its texts are checked for language,
    // then the room for them is measured. Labels skipped by the measuring part have already had
    // their language checked. The line edits inside spin boxes and lists don't come up on their
    // own, since controlsOf drops Qt's names.
    for (QWidget *w : controlsOf(form.get())) {
        const std::string name = w->objectName().toStdString();
        const QFontMetrics metrics(w->font());
        expectSpoken(w->toolTip(), w->objectName() + QStringLiteral(" tooltip"));
        if (auto *label = qobject_cast<QLabel *>(w))
            expectSpoken(label->text(), w->objectName());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            expectSpoken(button->text(), w->objectName());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            expectSpoken(group->title(), w->objectName());
        else if (auto *text = qobject_cast<QTextEdit *>(w))
            expectSpoken(text->toPlainText(), w->objectName());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty() || qobject_cast<FittingLabel *>(w) ||
                label->textFormat() == Qt::RichText)
                continue;
            if (label->wordWrap()) {
                // A wrapped label has a fixed width and grows downwards, so the question is how
                // high its text becomes at that width.
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
            } else if (!qobject_cast<PictureLabel *>(w)) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << name;
                EXPECT_LE(label->sizeHint().height(), label->height() + 1) << name;
            }
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            EXPECT_LE(check->sizeHint().width(), check->width()) << name;
        } else if (auto *button = qobject_cast<QPushButton *>(w)) {
            // Picture-only buttons have no text to measure. The others must leave 4 pixels beside
            // the text.
            if (!button->text().isEmpty()) {
                EXPECT_LE(metrics.horizontalAdvance(button->text()) + 4, button->width()) << name;
            }
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            EXPECT_LE(metrics.horizontalAdvance(group->title()) + 8, group->width()) << name;
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            // A style may lay out the text field differently for an editable list, so the flag has
            // to be set before the field's rectangle is asked for; initFrom fills in only what all
            // widgets share.
            option.editable = combo->isEditable();
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            // Every item is measured, not just the current one, because several lists open with no
            // selection and a long item would otherwise go unnoticed until chosen.
            for (int i = 0; i < combo->count(); ++i) {
                EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)), field.width())
                    << name << " item " << combo->itemText(i).toStdString();
                expectSpoken(combo->itemText(i), w->objectName());
            }
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            // The cast is unchecked and relies on each named spin box of the form being a
            // UserSpinBox. A spin box of another class would need its own branch before this one.
            auto *box = static_cast<UserSpinBox *>(spin);
            QStyleOptionSpinBox option;
            option.initFrom(box);
            option.frame = box->hasFrame();
            option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                                 QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
            const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                             QStyle::SC_SpinBoxEditField, box);
            // Both ends are tried because the longer text may be at either: for -20 to 20 it is
            // "-20", for 0 to 1000 it is "1000".
            for (const double bound : {box->minimum(), box->maximum()})
                EXPECT_LE(metrics.horizontalAdvance(box->textFromValue(bound)) + 4, field.width())
                    << name << " showing " << bound;
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            EXPECT_LE(metrics.horizontalAdvance(line->text()) + 8, line->width()) << name;
            expectSpoken(line->text(), w->objectName());
        }
    }
}

TEST_P(WindowInLanguageTest, FittedLabelsDoNotRunIntoTheControlsBesideThem)
{
    showRefreshedForm();
    for (auto *label : form->findChildren<AutoSizeLabel *>()) {
        for (QObject *sibling : label->parent()->children()) {
            auto *other = qobject_cast<QWidget *>(sibling);
            // Another fitted label is as large as its text, so touching it is touching the
            // text; other labels' boxes are larger than what they show.
            auto *fitted = qobject_cast<AutoSizeLabel *>(other);
            // Left out are objects that aren't widgets, the label itself, hidden controls, group
            // boxes, and labels that either aren't fitted or are empty. qobject_cast passes a null
            // through, so computing fitted before the null check is fine.
            if (other == nullptr || other == label || other->isHidden() ||
                qobject_cast<QGroupBox *>(other) ||
                (qobject_cast<QLabel *>(other) && (!fitted || fitted->text().isEmpty())))
                continue;
            // Standing side by side is no overlap: a label at x = 10 with width 20 covers pixels
            // 10 to 29, and a neighbour starting at 30 passes.
            EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                << label->objectName().toStdString() << " runs into "
                << other->objectName().toStdString();
        }
    }
}

// ---- tooltips --------------------------------------------------------------------------------

TEST_F(WindowTest, TooltipsAreExactAndCountedOncePerControl)
{
    int withText = 0;
    for (QWidget *w : controlsOf(form.get()))
        if (!w->toolTip().isEmpty())
            ++withText;
    // The total catches a tooltip lost or added on any control, which the few exact texts below
    // could not. It has to be changed together with the form.
    EXPECT_EQ(withText, 78);

    const std::pair<const char *, QString> exact[] = {
        {"numericUpDownVoltageCalibr", "Калибровочный коэффициент по напряжению "},
        {"labelSwitchDeviceMBAutoOffEnableIfDisconnected",
         "Включить/выключить режим автовыключения аппарата в случае если пропадает связь по "
         "Modbus "},
        {"checkBoxErrorF8", "Ошибка \"Диодный\" эффект лампы"},
        {"buttonSetMBAdr100", "Сброс настроек подключения  Modbus по умолчанию"},
        {"numericUpDownDeviceMBAutoOffTimeIfDisconnected",
         "Время автовыключения аппарата в случае если пропадает связь по Modbus (0-выкл, 30…512с)"},
        {"textBoxUARTErrors", "Колчиество ошибок приема/передачи данных"},
    };
    // The comparison is exact, trailing and double spaces included, so tidying a text in the form
    // means changing it here too.
    for (const auto &[name, text] : exact)
        EXPECT_EQ(control(name)->toolTip(), text) << name;
    EXPECT_TRUE(control("label3")->toolTip().isEmpty());
}

TEST_F(WindowTest, TooltipCheckBoxSwitchesEveryTooltipOffAndOn)
{
    showForm();
    auto *tipSwitch = control<QCheckBox>("checkBox1");
    // Sends the event that Qt produces after the mouse has rested on a widget, so the test needs
    // neither a real pointer nor the hover delay. The position is given twice, in the widget's
    // coordinates and in the screen's.
    const auto askForTooltip = [](QWidget *w) {
        const QPoint inside = w->rect().center();
        QHelpEvent request(QEvent::ToolTip, inside, w->mapToGlobal(inside));
        QApplication::sendEvent(w, &request);
    };
    QWidget *reserved = control("button1");

    askForTooltip(reserved);
    ASSERT_TRUE(eventually([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Зарезервировано");

    tipSwitch->click(); // off: the one on screen goes, no new one comes
    EXPECT_FALSE(tipSwitch->isChecked());
    // QToolTip hides with a short delay, so the tip may still be visible right after the click and
    // has to be waited for.
    ASSERT_TRUE(eventually([] { return !QToolTip::isVisible(); }));
    askForTooltip(control("textBoxVoltage"));
    // That something does not appear can't be waited for, so pending events are run once and the
    // tip must still be absent.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
    // The switch only stops the display; the text stays with the control, which is how it can come
    // back unchanged later.
    EXPECT_EQ(control("textBoxVoltage")->toolTip(), "Напряжение сети, В");

    tipSwitch->click(); // on again: the same texts come back
    askForTooltip(control("textBoxVoltage"));
    ASSERT_TRUE(eventually([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "Напряжение сети, В");
    // The tip belongs to the application and not to the form, so it is taken down before the next
    // test looks at QToolTip.
    QToolTip::hideText();
}

// The open port list is a popup window of its own; its item tooltips obey the switch as well.
TEST_F(WindowTest, TooltipSwitchAlsoGovernsTheOpenPortList)
{
    const QString port = QStringLiteral("/nonexistent/ttyUSB9");
    // Replaces the fixture's form with one that is given its port list, so the list has a known
    // item whatever ports the machine has.
    form = std::make_unique<MyForm>(QStringList{port});
    showForm();
    auto *ports = control<QComboBox>("cmbCommPort");
    ports->showPopup();
    QAbstractItemView *list = ports->view();
    ASSERT_TRUE(eventually([&] { return list->isVisible(); }));
    const int row = ports->findText(port);
    ASSERT_GE(row, 0);
    // visualRect answers in the viewport's coordinates, so the request below goes to the viewport
    // and not to the view around it.
    const QPoint item = list->visualRect(list->model()->index(row, 0)).center();
    const auto askForTooltip = [&] {
        QHelpEvent request(QEvent::ToolTip, item, list->viewport()->mapToGlobal(item));
        QApplication::sendEvent(list->viewport(), &request);
    };

    askForTooltip();
    ASSERT_TRUE(eventually([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), port);
    // The first tip must be gone before the switch is tried, or the last check could see the old
    // tip and fail.
    QToolTip::hideText();
    ASSERT_TRUE(eventually([] { return !QToolTip::isVisible(); }));

    // setChecked emits toggled but not clicked, so the switch has to work from its state alone,
    // and it does so while the list is still open.
    control<QCheckBox>("checkBox1")->setChecked(false);
    askForTooltip();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
    ports->hidePopup();
}

// ---- start and end ---------------------------------------------------------------------------

TEST_F(WindowTest, OpensWithTheExchangeRunningAndNoPortOpen)
{
    // The form was built but never shown, so the exchange must have been started by the
    // constructor.
    EXPECT_TRUE(form->exchangeRunning());
    EXPECT_FALSE(form->VexoModbus.Connected());
    EXPECT_EQ(form->VexoModbus.NumberOfRetries.load(), 1);
    EXPECT_EQ(form->VexoModbus.ConnectionTimeout.load(), 500);
}

TEST_F(WindowTest, ClosingWithoutConnectionStopsTheExchange)
{
    showForm();
    // close() returns true only if the form accepted the event, so closing without a connection
    // must not be refused. The form object outlives its close, which lets the next lines question
    // it.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->exchangeRunning());
    EXPECT_FALSE(form->VexoModbus.Connected());
    form.reset(); // and the window goes away cleanly after its close
}

TEST_F(WindowTest, ClosingWhileConnectedStopsTheExchangeBeforeTheLinkCloses)
{
    Project2::Test::SimProcess sim;
    // Port and address are set before Connect(), which takes no arguments. The simulator is a
    // local of the test, so it is still running while the form closes and is ended before the
    // fixture destroys the form.
    form->VexoModbus.SerialPort = sim.path();
    form->VexoModbus.UnitIdentifier = 100;
    form->VexoModbus.Connect();
    ASSERT_TRUE(
        Project2::Test::waitUntil([this] { return form->VexoModbus.bConnectStatus.load(); }));
    showForm();

    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->exchangeRunning());
    EXPECT_FALSE(form->VexoModbus.Connected());
    // No request was cut off by the closing port: the last pass's good news stands.
    const LinkStatus status = form->VexoModbus.Status();
    EXPECT_EQ(status.code, StatusCode::DataReceived);
    EXPECT_EQ(status.color, StatusColor::Black);
    EXPECT_FALSE(form->VexoModbus.bErrorStatus);
}
