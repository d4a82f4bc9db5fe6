// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's small custom widgets, each on its own, with real Qt events.
#include "tests/support/WaitUntil.h"
#include "ui/ImageList.h"
#include "ui/widgets/AutoSizeLabel.h"
#include "ui/widgets/ClickableProgressBar.h"
#include "ui/widgets/DisplayCheckBox.h"
#include "ui/widgets/FittingLabel.h"
#include "ui/widgets/HoverTracker.h"
#include "ui/widgets/ListComboBox.h"
#include "ui/widgets/PictureLabel.h"
#include "ui/widgets/SettledScrollBar.h"
#include "ui/widgets/UserSpinBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Project2;
using namespace std::chrono_literals;

namespace {

// Runs the event loop while waiting, so queued signals and timers get their turn.
bool eventually(const std::function<bool()> &condition,
                std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    // The events are processed before each check, so a condition that depends on a queued signal
    // can already hold on the first pass. When the timeout runs out the result is false, and
    // callers turn that into a test failure.
    return Test::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        timeout);
}

// Hands the event straight to the widget, past the window system. The position is in the widget's
// own coordinates and may lie outside it, which the drag and the release-outside tests use. A
// release reports no button as held, while a press or a move reports the given one, as Qt does for
// a real drag with one button.
void sendMouse(QWidget *target, QEvent::Type type, QPoint position,
               Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons{} : Qt::MouseButtons{button};
    QMouseEvent event(type, position, target->mapToGlobal(position), button, held, {});
    QApplication::sendEvent(target, &event);
}

} // namespace

// ---- ListComboBox ----------------------------------------------------------------------------

class ListComboBoxTest : public ::testing::Test
{
protected:
    // The index goes back to -1 because a combo box selects its first item when items are added to
    // an empty list. The signals are connected only after that, so the log starts empty and holds
    // just what a test causes. The close entry reads the current index at the moment of the
    // signal, which lets the tests see whether the choice was already in place.
    void SetUp() override
    {
        box = new ListComboBox(&window);
        box->addItems({"None", "Even", "Odd"});
        box->setCurrentIndex(-1);
        box->setGeometry(10, 10, 65, 24);
        QObject::connect(box, &ListComboBox::listOpened, [this] { log.push_back("opened"); });
        QObject::connect(box, &ListComboBox::listClosed, [this] {
            log.push_back("closed at " + std::to_string(box->currentIndex()));
        });
        QObject::connect(box, &QComboBox::currentIndexChanged,
                         [this](int index) { log.push_back("index " + std::to_string(index)); });
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails
    // at its own checks.
    void openList()
    {
        box->showPopup();
        ASSERT_TRUE(eventually([this] { return box->view()->isVisible(); }));
    }

    // The window owns the box as its child, so the plain pointer is never deleted here.
    QWidget window;
    ListComboBox *box = nullptr;
    std::vector<std::string> log;
};

TEST_F(ListComboBoxTest, OpenAndCloseWithoutChoiceChangeNoIndex)
{
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two lambdas have different types and the braced list would have none in common to loop over.
    for (const auto close :
         {+[](ListComboBox *b) { b->hidePopup(); },
          +[](ListComboBox *b) { QTest::keyClick(b->view(), Qt::Key_Escape); }}) {
        log.clear();
        openList();
        close(box);
        // Waits for both entries, since the close may be reported only after the event loop has
        // run. The exact comparison that follows also shows that no index change came between
        // them.
        ASSERT_TRUE(eventually([this] { return log.size() == 2; }));
        EXPECT_EQ(log, (std::vector<std::string>{"opened", "closed at -1"}));
        EXPECT_EQ(box->currentIndex(), -1);
    }
}

TEST_F(ListComboBoxTest, CloseIsReportedAfterTheChoiceIsCurrent)
{
    // From index -1 nothing is current in the list, so three presses of Down go to rows 0, 1 and
    // 2. The rows passed on the way must not show up as index changes: only Return makes the
    // choice, and the index entry has to precede the close entry.
    openList();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_TRUE(eventually([this] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "index 2", "closed at 2"}));

    log.clear();
    openList();
    // Item rectangles are in the coordinates of the view's viewport, and the viewport is also what
    // receives the clicks, so the event goes there and not to the view itself.
    const QRect even = box->view()->visualRect(box->model()->index(1, 0));
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, even.center());
    ASSERT_TRUE(eventually([this] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "index 1", "closed at 1"}));
}

TEST_F(ListComboBoxTest, AChoiceWithoutTheListIsReportedOnceItIsCurrent)
{
    // This connection stays for the whole test, so the second half also shows that a choice in the
    // open list does not raise this signal in addition to the close.
    QObject::connect(box, &ListComboBox::chosenWhileClosed,
                     [this] { log.push_back("chosen " + std::to_string(box->currentIndex())); });
    box->setCurrentIndex(0);
    const auto wheel = [this](int delta) {
        const QPoint centre = box->rect().center();
        QWheelEvent event(centre, box->mapToGlobal(centre), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &event);
    };
    log.clear();
    // From index 0, Down gives 1, typing "O" finds "Odd" at 2, and a wheel turn of +120 goes back
    // up to 1. The log is compared right after the last event, with no waiting, so each report has
    // to follow its index change directly and not through a queue.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClicks(box, "O");
    wheel(120);
    EXPECT_EQ(log, (std::vector<std::string>{"index 1", "chosen 1", "index 2", "chosen 2",
                                             "index 1", "chosen 1"}));

    // A choice in the open list is the list's to report.
    log.clear();
    openList();
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_TRUE(eventually([this] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "index 0", "closed at 0"}));
}

TEST_F(ListComboBoxTest, ItemsRefilledOnOpeningAreShownWhole)
{
    const QString longName = QStringLiteral("/dev/serial/by-id/usb-FTDI_RS485-if00-port0");
    // The handler empties and refills the box while the list is being opened. The popup therefore
    // has to take its rows and its width from the items as they are after the signal: the box is
    // only 65 pixels wide, and a width worked out from the old short items would cut the long
    // name.
    QObject::connect(box, &ListComboBox::listOpened, [this, longName] {
        box->clear();
        box->addItems({"ttyS0", longName});
    });
    openList();
    EXPECT_EQ(box->view()->model()->rowCount(), 2);
    EXPECT_GE(box->view()->width(), box->view()->fontMetrics().horizontalAdvance(longName));
    box->hidePopup();
}

// ---- SettledScrollBar ------------------------------------------------------------------------

namespace {
// QScrollBar keeps its style option to itself; this borrows it to find the arrows and the thumb.
struct ScrollBarGeometry : QScrollBar
{
    // initStyleOption is protected in QScrollBar, but naming it through the derived struct is
    // allowed and still yields a member pointer of QScrollBar, which can be applied to any bar. No
    // ScrollBarGeometry object is ever made. The rectangles follow the bar's current value, so
    // they have to be asked for again once the thumb has moved.
    static QRect of(const QScrollBar *bar, QStyle::SubControl part)
    {
        QStyleOptionSlider option;
        (bar->*(&ScrollBarGeometry::initStyleOption))(&option);
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    }
};
} // namespace

class SettledScrollBarTest : public ::testing::Test
{
protected:
    // The range 75 to 100 with steps of 1 puts the two ends 25 steps apart, which is why the tests
    // repeat a step 30 times to be sure to arrive. The start value is set before the signals are
    // connected and so leaves no trace in the log.
    void SetUp() override
    {
        bar = new SettledScrollBar(&window);
        bar->setRange(75, 100);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setValue(75);
        bar->setGeometry(10, 10, 187, 23);
        QObject::connect(bar, &SettledScrollBar::scrolled, [this](int value) {
            // The bar already holds the value it reports.
            EXPECT_EQ(value, bar->value());
            log.push_back("scrolled " + std::to_string(value));
        });
        QObject::connect(bar, &SettledScrollBar::mouseCaptureReleased,
                         [this] { log.push_back("released"); });
        window.resize(220, 50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The result is in the bar's own coordinates, as sendMouse expects. Tests that go through the
    // window handle have to map it first.
    QPoint centreOf(QStyle::SubControl part) const
    {
        return ScrollBarGeometry::of(bar, part).center();
    }

    // Press and release follow each other with no event loop between them, so the auto-repeat of a
    // held arrow cannot add further steps.
    void click(QPoint position)
    {
        sendMouse(bar, QEvent::MouseButtonPress, position);
        sendMouse(bar, QEvent::MouseButtonRelease, position);
    }

    QWidget window;
    SettledScrollBar *bar = nullptr;
    std::vector<std::string> log;
};

TEST_F(SettledScrollBarTest, KeyboardReachesBothEndsOneNotificationPerKey)
{
    struct Case
    {
        Qt::Key key;
        int repeats;
        int end;
    };
    // The cases build on each other: each starts at the end the previous one reached. Right needs
    // 25 of its 30 presses to go from 75 to 100, and the last five change nothing, yet 30 entries
    // are expected. The bar thus reports each key, not each change of value.
    for (const Case c : {Case{Qt::Key_Right, 30, 100}, Case{Qt::Key_Left, 30, 75},
                         Case{Qt::Key_End, 1, 100}, Case{Qt::Key_Home, 1, 75}}) {
        log.clear();
        for (int i = 0; i < c.repeats; ++i)
            QTest::keyClick(bar, c.key);
        EXPECT_EQ(bar->value(), c.end);
        EXPECT_EQ(log.size(), static_cast<std::size_t>(c.repeats));
        EXPECT_EQ(log.back(), "scrolled " + std::to_string(c.end));
    }
}

TEST_F(SettledScrollBarTest, ArrowAndTrackClicksReachBothEndsAndEndWithRelease)
{
    // As with the keys, clicks at the end of the range are still reported. The thirtieth click
    // finds the bar at 100 already and yet logs the step, the end of the gesture and the release.
    for (int i = 0; i < 30; ++i)
        click(centreOf(QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(bar->value(), 100);
    // Each click: the step, then the end of the gesture, then the release.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{"scrolled 100", "scrolled 100", "released"}));

    // The positions are looked up again for each click because the thumb moves. When the style
    // yields a null centre for the track before the thumb, the left arrow is clicked; otherwise
    // the click lands 12 pixels to the right of that arrow's centre.
    for (int i = 0; i < 30; ++i)
        click(centreOf(QStyle::SC_ScrollBarSubPage).isNull()
                  ? centreOf(QStyle::SC_ScrollBarSubLine)
                  : QPoint(centreOf(QStyle::SC_ScrollBarSubLine).x() + 12, bar->height() / 2));
    EXPECT_EQ(bar->value(), 75);
    EXPECT_EQ(log.back(), "released");
}

TEST_F(SettledScrollBarTest, DragReportsSettledStepsAndReleaseComesLast)
{
    const QPoint grip = centreOf(QStyle::SC_ScrollBarSlider);
    sendMouse(bar, QEvent::MouseButtonPress, grip);
    // The bar is 187 pixels wide, so the moves may run up to x = 227, well past its right edge.
    // The value has to stop at 100 there, and the gesture has to stay active until the button is
    // released.
    for (int x = grip.x(); x <= bar->width() + 40; x += 10)
        sendMouse(bar, QEvent::MouseMove, {x, grip.y()});
    EXPECT_EQ(bar->value(), 100);
    EXPECT_TRUE(bar->gestureActive());
    EXPECT_EQ(log.back(), "scrolled 100");
    sendMouse(bar, QEvent::MouseButtonRelease, {bar->width() + 40, grip.y()});
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"scrolled 100", "released"}));
    EXPECT_FALSE(bar->gestureActive());
    for (const std::string &entry : log)
        if (entry != "released") {
            // Takes the number after the space, so "scrolled 87" gives 87. Values in the middle
            // depend on the style's geometry, so only the range is checked for them.
            const int value = std::stoi(entry.substr(entry.find(' ') + 1));
            EXPECT_GE(value, 75);
            EXPECT_LE(value, 100);
        }
}

TEST_F(SettledScrollBarTest, WheelMovesOnlyAFocusedBar)
{
    const QPoint centre = bar->rect().center();
    // The event is sent directly to the bar, so focus alone decides whether it counts, not the
    // pointer's real position.
    const auto turn = [&] {
        QWheelEvent wheel(centre, bar->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    };
    bar->setValue(80);
    bar->clearFocus();
    ASSERT_FALSE(bar->hasFocus());
    turn();
    EXPECT_EQ(bar->value(), 80);
    EXPECT_TRUE(log.empty());

    bar->setFocus();
    ASSERT_TRUE(eventually([this] { return bar->hasFocus(); }));
    turn();
    // Neither the direction nor the size of the step is assumed here, only that the value changed.
    // The expected entry is built from the value the bar now has, and there must be exactly one.
    EXPECT_NE(bar->value(), 80);
    EXPECT_EQ(log, (std::vector<std::string>{"scrolled " + std::to_string(bar->value())}));
}

TEST_F(SettledScrollBarTest, ProgramChangesRaiseNothing)
{
    // The values go from 90 to 91 by the triggered step, and 200 is clamped to 100.
    // QAbstractSlider emits its own signals for these calls, so the user's signal must not simply
    // follow them.
    bar->setValue(90);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->setValue(200);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(SettledScrollBarTest, GestureCutShortStillReleasesTheCapture)
{
    for (const auto cut :
         {+[](QScrollBar *b) { b->hide(); }, +[](QScrollBar *b) { b->setEnabled(false); }}) {
        // The previous pass left the bar hidden or disabled. Undoing that comes before the log is
        // cleared, so only the cut gesture itself can leave entries. The press is on the thumb and
        // changes no value, hence no scrolled entry is expected.
        bar->show();
        bar->setEnabled(true);
        log.clear();
        sendMouse(bar, QEvent::MouseButtonPress, centreOf(QStyle::SC_ScrollBarSlider));
        cut(bar);
        EXPECT_EQ(log, (std::vector<std::string>{"released"}));
        EXPECT_FALSE(bar->gestureActive());
    }
}

TEST_F(SettledScrollBarTest, OtherButtonsBeginNoGestureAndOpenNoMenu)
{
    // A menu that opens would block in its own loop; this closes it and remembers it.
    bool menuSeen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&menuSeen] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuSeen = true;
            popup->close();
        }
    });
    closer.start(5);

    // Through the window as the desktop delivers it: the right press also asks for a menu.
    QWindow *handle = window.windowHandle();
    // These events enter at the top-level window, so the thumb's centre has to be mapped from the
    // bar's coordinates to the window's.
    const QPoint grip = bar->mapTo(&window, centreOf(QStyle::SC_ScrollBarSlider));
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::BackButton}) {
        log.clear();
        QTest::mousePress(handle, button, {}, grip);
        EXPECT_FALSE(bar->gestureActive()) << button;
        QTest::mouseRelease(handle, button, {}, grip);
        EXPECT_TRUE(log.empty()) << button;
    }
    EXPECT_FALSE(menuSeen);
    EXPECT_EQ(bar->value(), 75);

    // The left button still drags afterwards.
    sendMouse(bar, QEvent::MouseButtonPress, centreOf(QStyle::SC_ScrollBarSlider));
    EXPECT_TRUE(bar->gestureActive());
    sendMouse(bar, QEvent::MouseButtonRelease, centreOf(QStyle::SC_ScrollBarSlider));
    EXPECT_EQ(log.back(), "released");
}

// ---- UserSpinBox ---------------------------------------------------------------------------

class UserSpinBoxTest : public ::testing::Test
{
protected:
    // The order of the calls matters. QDoubleSpinBox rounds the range and the value to its
    // decimals, two by default, so 0.345 would be lost if the three decimals came later. It also
    // clamps to its range, 0 to 99.99 by default, so 450 has to come after setRange. The signal is
    // connected last to keep the setup out of the changes.
    UserSpinBox *makeBox(double minimum, double maximum, double step, int decimals, double value)
    {
        auto *box = new UserSpinBox(&window);
        box->setDecimals(decimals);
        box->setRange(minimum, maximum);
        box->setSingleStep(step);
        box->setValue(value);
        box->setGeometry(10, 10, 60, 24);
        QObject::connect(box, &UserSpinBox::userValueChanged,
                         [this](double v) { changes.push_back(v); });
        window.show();
        return box;
    }

    // Selecting the whole text first makes the first key replace the old number instead of adding
    // to it.
    static void type(UserSpinBox *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Sends only the event, so the box need not really have the focus and no other widget has to
    // take it.
    static void loseFocus(UserSpinBox *box)
    {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &focusOut);
    }

    QWidget window;
    std::vector<double> changes;
};

TEST_F(UserSpinBoxTest, TypedNumberIsClampedAndTakenOnEnterOrFocusLoss)
{
    // No locale is set on these boxes, so the typed fractions use the separator of the default
    // locale.
    const QString point = QLocale().decimalPoint();
    struct Case
    {
        double min, max, step;
        int decimals;
        double start;
        QString typed;
        bool byEnter;
        double expected;
        std::vector<double> reported;
    };
    // Digits beyond the range have to stand in the editor until they are confirmed. If the last
    // key of "1500" were refused, the text would stay "150" and be taken as 150, where 1000 is
    // expected. In the last row the typed 3 equals the held value, so nothing is reported.
    const std::vector<Case> cases = {
        {0, 1000, 0, 0, 450, "1500", true, 1000, {1000}},
        {-20, 20, 1, 0, 0, "-25", false, -20, {-20}},
        {1, 247, 1, 0, 100, "0", true, 1, {1}},
        {0, 10, 0.1, 1, 8.0, "8" + point + "5", true, 8.5, {8.5}},
        {0, 10, 0.1, 1, 8.0, "12" + point + "5", false, 10, {10}},
        {0, 255, 1, 0, 3, "3", true, 3, {}},
    };
    for (const Case &c : cases) {
        changes.clear();
        UserSpinBox *box = makeBox(c.min, c.max, c.step, c.decimals, c.start);
        type(box, c.typed);
        EXPECT_TRUE(changes.empty()) << "nothing is taken while typing " << c.typed.toStdString();
        if (c.byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            loseFocus(box);
        EXPECT_DOUBLE_EQ(box->value(), c.expected) << c.typed.toStdString();
        EXPECT_EQ(changes, c.reported) << c.typed.toStdString();
        delete box;
    }
}

TEST_F(UserSpinBoxTest, ArrowsStepUnlessStepIsZeroOrReadOnly)
{
    UserSpinBox *box = makeBox(0, 255, 1, 0, 30);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(changes, (std::vector<double>{31, 32, 31}));

    changes.clear();
    // With a step of zero, Up must neither move the value nor report it. The step then goes back
    // to 1, so that the read-only state alone has to stop the second press.
    box->setSingleStep(0);
    QTest::keyClick(box, Qt::Key_Up);
    box->setSingleStep(1);
    box->setReadOnly(true);
    QTest::keyClick(box, Qt::Key_Up);
    type(box, "77");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), 31);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UserSpinBoxTest, ProgramValuesRunNoHandlerAndKeepATypedNumber)
{
    UserSpinBox *box = makeBox(0, 255, 1, 0, 30);
    box->setValueSilently(40);
    box->setValue(41);
    EXPECT_EQ(box->value(), 41);
    EXPECT_TRUE(changes.empty());

    auto *editor = box->findChild<QLineEdit *>();
    // The typed 12 is still unconfirmed when the program sets 41, the value the box already holds.
    // The text must survive that, or Return would confirm 41 and the user's entry would be lost.
    type(box, "12");
    box->setValueSilently(41); // the refresh showing the same ballast value
    EXPECT_EQ(editor->text(), "12");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(changes, (std::vector<double>{12}));

    box->setValueSilently(300); // out of range: shown at the bound, still silent
    EXPECT_EQ(box->value(), 255);
    EXPECT_EQ(changes.size(), 1u);
}

// Amperes held as whole milliamperes and shown in tenths: rounded as decimals, halves up, with
// the box's own decimal separator.
TEST_F(UserSpinBoxTest, ShownDigitsAreRoundedInDecimalFromTheHeldOnes)
{
    struct Case
    {
        int milliamperes;
        const char *shown;
        QLocale locale;
    };
    const QLocale c(QLocale::C);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Several rows catch rounding done on the binary value. As doubles, 0.35, 4.35 and 9.95 lie
    // just below the half, so formatting them directly would give 0.3, 4.3 and 9.9 instead of 0.4,
    // 4.4 and 10.0. The row 345 catches rounding twice: by way of 0.35 it would wrongly become
    // 0.4.
    const Case cases[] = {
        {350, "0.4", c}, {4350, "4.4", c},      {1350, "1.4", c},       {345, "0.3", c},
        {50, "0.1", c},  {49, "0.0", c},        {9950, "10.0", c},      {0, "0.0", c},
        {800, "0.8", c}, {350, "0,4", russian}, {4350, "4,4", russian},
    };
    for (const Case &k : cases) {
        // Three decimals are held so that whole milliamperes survive, and only one is shown.
        UserSpinBox *box = makeBox(0, 10, 0.1, 3, 0);
        box->setLocale(k.locale);
        box->setShownDecimals(1);
        box->setValueSilently(k.milliamperes / 1000.0);
        EXPECT_EQ(box->text(), QString::fromLatin1(k.shown)) << k.milliamperes;
        delete box;
    }
}

TEST_F(UserSpinBoxTest, ATypedNumberThatReadsAsShownIsStillTakenAsTyped)
{
    UserSpinBox *box = makeBox(0, 10, 0.1, 3, 0.345);
    box->setLocale(QLocale(QLocale::C));
    box->setShownDecimals(1);
    ASSERT_EQ(box->text(), "0.3");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box->value(), 0.345) << "an untouched text keeps the exact value";
    EXPECT_TRUE(changes.empty());

    // The text is the same "0.3" as before, but this time the user typed it. Comparing texts
    // cannot tell the two cases apart, so the box has to know that an edit took place.
    type(box, "0.3");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box->value(), 0.3);
    EXPECT_EQ(changes, (std::vector<double>{0.3}));

    // Once taken, the text is the box's again: a new value from the program that reads the same
    // is kept exactly when the untouched text is confirmed.
    box->setValueSilently(0.345);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box->value(), 0.345);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(UserSpinBoxTest, WheelChangesOnlyAFocusedBox)
{
    UserSpinBox *box = makeBox(0, 255, 1, 0, 30);
    // The box has not been given the focus, so the notch must be ignored; a step would have made
    // the value 31.
    const QPoint centre = box->rect().center();
    QWheelEvent wheel(centre, box->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->value(), 30);
    EXPECT_TRUE(changes.empty());
}

// ---- DisplayCheckBox -----------------------------------------------------------------------

TEST(DisplayCheckBoxTest, ClicksChangeNothingAndItTakesNoFocus)
{
    QWidget window;
    auto *box = new DisplayCheckBox(&window);
    box->setText("OVERHEAT");
    box->setGeometry(10, 10, 120, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    // Each state is set by the program and must survive two clicks, one in the middle and one near
    // the left edge, where the indicator normally sits. An ordinary check box would change its
    // state on them.
    for (const Qt::CheckState state : {Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked}) {
        box->setCheckState(state);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::mouseClick(box, Qt::LeftButton, {}, {8, 10});
        EXPECT_EQ(box->checkState(), state);
    }
    box->setTextColor(QColor(139, 0, 0));
    EXPECT_EQ(box->textColor(), QColor(139, 0, 0));
}

// ---- ClickableProgressBar and PictureLabel -------------------------------------------------

TEST(ClickableControlsTest, ReportButtonAndPositionOfAClickInside)
{
    QWidget window;
    auto *bar = new ClickableProgressBar(&window);
    bar->setGeometry(10, 10, 152, 13);
    // Qt normally keeps mouse presses from the handlers of a disabled widget, yet clicks on this
    // bar have to be reported.
    bar->setEnabled(false); // as in the window: display-only
    auto *label = new PictureLabel(&window);
    label->setGeometry(10, 40, 235, 65);
    window.resize(300, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::vector<std::pair<Qt::MouseButton, QPoint>> clicks;
    const auto record = [&clicks](Qt::MouseButton b, QPoint p) { clicks.emplace_back(b, p); };
    QObject::connect(bar, &ClickableProgressBar::clicked, record);
    QObject::connect(label, &PictureLabel::clicked, record);

    // Through the window system, as a real click arrives.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, {30, 15});
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, {70, 60});
    ASSERT_EQ(clicks.size(), 2u);
    // Positions are relative to the clicked widget: (30, 15) in the window less the bar's corner
    // (10, 10) is (20, 5), and (70, 60) less the label's corner (10, 40) is (60, 20).
    EXPECT_EQ(clicks[0], std::make_pair(Qt::LeftButton, QPoint(20, 5)));
    EXPECT_EQ(clicks[1], std::make_pair(Qt::RightButton, QPoint(60, 20)));

    // Pressed inside, released outside: no click.
    sendMouse(label, QEvent::MouseButtonPress, {5, 5});
    sendMouse(label, QEvent::MouseButtonRelease, {400, 5});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST(PictureLabelTest, ShowsThePictureOfItsIndexAndNothingOutsideTheList)
{
    QPixmap red(20, 10);
    red.fill(Qt::red);
    QPixmap blue(20, 10);
    blue.fill(Qt::blue);
    PictureLabel label;
    label.resize(40, 30);
    label.setImageList(ImageList("test", {20, 10}, {red, blue}));
    // The 20 by 10 picture in a label of 40 by 30 covers x from 10 to 29 and y from 0 to 9. The
    // point (20, 5) is thus on the picture and (20, 25) is below it.
    label.setPictureAlignment(Qt::AlignTop | Qt::AlignHCenter);

    label.setImageIndex(1);
    QImage shown = label.grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 5), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(20, 25), QColor(Qt::blue)); // top aligned: nothing below

    // With two pictures, 2 is the first index past the end. The index is kept as given and not
    // clamped. Blue would mean that the previous picture stayed, red that the index fell back to
    // 0.
    for (const int outside : {-1, 2, 17}) {
        label.setImageIndex(outside);
        EXPECT_EQ(label.imageIndex(), outside);
        shown = label.grab().toImage();
        EXPECT_NE(shown.pixelColor(20, 5), QColor(Qt::blue));
        EXPECT_NE(shown.pixelColor(20, 5), QColor(Qt::red));
    }
}

// ---- HoverTracker ----------------------------------------------------------------------------

class HoverTrackerTest : public ::testing::Test
{
protected:
    // The flag lies inside the group, so both contain the pointer when it is on the flag. Controls
    // are registered by object name, and a name that matches no widget has to come back in the
    // result instead of passing unnoticed.
    void SetUp() override
    {
        group = new QWidget(&window);
        group->setObjectName("groupBoxErrorFlags");
        group->setGeometry(0, 0, 200, 100);
        flag = new QWidget(group);
        flag->setObjectName("checkBoxErrorF7");
        flag->setGeometry(10, 10, 50, 20);
        const QStringList missing =
            tracker.track(&window, {{"groupBoxErrorFlags", [this] { log.push_back("hover group"); },
                                     [this] { log.push_back("leave group"); }},
                                    {"checkBoxErrorF7", [this] { log.push_back("hover flag"); },
                                     [this] { log.push_back("leave flag"); }},
                                    {"noSuchControl", {}, {}}});
        EXPECT_EQ(missing, QStringList{"noSuchControl"});
    }

    static void enter(QWidget *w)
    {
        QEnterEvent event(QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)),
                          w->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(w, &event);
    }

    static void leave(QWidget *w)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(w, &event);
    }

    // Waits for at least this many entries. One too many does not stop the test here but shows in
    // the comparison of the whole log.
    bool logReaches(std::size_t size)
    {
        return eventually([&] { return log.size() >= size; });
    }

    QWidget window;
    QWidget *group = nullptr;
    QWidget *flag = nullptr;
    // Declared after the window, so it is destroyed before the widgets it tracks. The short hover
    // time keeps the tests quick.
    HoverTracker tracker{20ms};
    std::vector<std::string> log;
};

TEST_F(HoverTrackerTest, HoverOnceAfterRestThenLeave)
{
    enter(group);
    ASSERT_TRUE(logReaches(1));
    QTest::qWait(100); // five hover times: still only once per entry
    leave(group);
    ASSERT_TRUE(logReaches(2));
    EXPECT_EQ(log, (std::vector<std::string>{"hover group", "leave group"}));

    // Gone before the hover time (a long one, so that a slow machine still leaves in time).
    HoverTracker slow(300ms);
    QWidget passedOver(&window);
    std::vector<std::string> passes;
    slow.track(
        &passedOver, [&] { passes.push_back("hover"); }, [&] { passes.push_back("leave"); });
    enter(&passedOver);
    QCoreApplication::processEvents();
    leave(&passedOver);
    // Longer than the 300 ms hover time, so a timer left running after the leave would add its
    // "hover" entry. The leave itself is reported even though no hover came before it.
    QTest::qWait(500);
    EXPECT_EQ(passes, (std::vector<std::string>{"leave"}));
}

TEST_F(HoverTrackerTest, PointerBelongsToTheInnermostTrackedControl)
{
    enter(group);
    ASSERT_TRUE(logReaches(1));
    // The group gets no leave event here, just as Qt sends none to a parent when the pointer moves
    // onto its child. The tracker has to end the group's hover by itself, which gives entry two,
    // and then hover the flag for entry three. Leaving the flag works the same way back: its
    // leave, then a new hover of the group, without an enter event.
    enter(flag);
    ASSERT_TRUE(logReaches(3));
    EXPECT_EQ(tracker.current(), flag);
    leave(flag); // back on the group
    ASSERT_TRUE(logReaches(5));
    leave(group);
    ASSERT_TRUE(logReaches(6));
    EXPECT_EQ(log, (std::vector<std::string>{"hover group", "leave group", "hover flag",
                                             "leave flag", "hover group", "leave group"}));
    EXPECT_EQ(tracker.current(), nullptr);
}

TEST_F(HoverTrackerTest, RealPointerMovesReachDisabledControlsToo)
{
    // The display-only bars of the window are disabled, and still explain their registers.
    group->setEnabled(false);
    window.resize(300, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Starting outside makes the next move a real entry. Disabling the group has disabled the flag
    // as well, since it is a child.
    QTest::mouseMove(window.windowHandle(), {250, 120}); // outside both
    QTest::mouseMove(window.windowHandle(), {30, 20});   // on the flag inside the group
    ASSERT_TRUE(eventually([this] { return !log.empty() && log.back() == "hover flag"; }));
    // Straight in and straight out: the group is never the one under the pointer.
    QTest::mouseMove(window.windowHandle(), {250, 120});
    ASSERT_TRUE(eventually([this] { return tracker.current() == nullptr; }));
    // Three hover times, enough for a mistaken hover of the group to reach the log before it is
    // compared.
    QTest::qWait(60);
    EXPECT_EQ(log, (std::vector<std::string>{"hover flag", "leave flag"}));
}

// ---- AutoSizeLabel and FittingLabel --------------------------------------------------------

TEST(AutoSizeLabelTest, FollowsItsTextBothWays)
{
    AutoSizeLabel label;
    label.move(57, 22);
    label.setText("?");
    // The widths are read right after setText, with no layout, no shown window and no event loop,
    // so the label has to resize itself within that call.
    const int narrow = label.width();
    label.setText("12345 ч 59 м");
    EXPECT_GT(label.width(), narrow);
    EXPECT_EQ(label.size(), label.sizeHint());
    EXPECT_EQ(label.pos(), QPoint(57, 22)); // grows from its top-left corner
    label.setText("?");
    EXPECT_EQ(label.width(), narrow);
}

TEST(FittingLabelTest, ShrinksALongTextUntilItFitsAndKeepsShortOnes)
{
    FittingLabel label;
    QFont font("Liberation Sans");
    // A size in pixels makes the limit of 13 independent of the screen's resolution.
    font.setPixelSize(13);
    label.setFont(font);
    label.setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label.resize(123, 50);

    label.setText("Работа лампы");
    EXPECT_EQ(label.fittedPixelSize(), 13);

    label.setText("Проверка утечки с кабеля лампы на землю и/или другие цепи");
    const int fitted = label.fittedPixelSize();
    EXPECT_LT(fitted, 13);
    EXPECT_GE(fitted, FittingLabel::SmallestPixelSize);
    // Changes only the local copy of the font. The text is measured again independently, with the
    // same wrapping and the size the label settled on, and has to fit the height of 50 pixels.
    font.setPixelSize(fitted);
    const QRect needed = QFontMetrics(font).boundingRect(
        label.contentsRect(), Qt::TextWordWrap | Qt::AlignHCenter, label.text());
    EXPECT_LE(needed.height(), 50);
}
