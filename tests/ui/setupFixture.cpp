// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/setupFixture.h"
#include "tests/ui/support/PrivateUserDirs.h"

#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "tests/support/WaitUntil.h"
#include "ui/LastConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

namespace Project2::Test {

// Runs a real MyForm against a simulator process, so that a test can compare what the widgets show
// with what the simulator answers to text commands. SetUp() starts the simulator first, since the
// window is given its path, and goes on until the link is good and the controls are filled. Waits
// go through pumpUntil(), because the window lives in the test's own thread and stands still
// unless events are processed. The filter counts the queued calls that reach the form and hands
// each event on, which lets waits be measured in refresh passes.
bool RefreshCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MetaCall)
        ++passes;
    return QObject::eventFilter(watched, event);
}

void forgetAllCells()
{
    for (const auto &named : RegisterMap::AllCells) {
        named.cell->PutValue(0);
        // Comes after the put, so that the 0 does not stay behind as a write waiting to be sent.
        named.cell->DiscardPendingWrite();
        named.cell->bHoldRead = false;
    }
}

void ControlWindowTest::SetUpTestSuite()
{
    if (QApplication::instance() == nullptr) {
        // QApplication keeps using argc and argv for its whole life, so they are static and
        // outlast this call.
        static int argc = 1;
        static char name[] = "vexo-control-tests";
        static char *argv[] = {name, nullptr};
        static const PrivateUserDirs userDirs;
        // Lives until the process ends: Qt's own globals must not go before it.
        new QApplication(argc, argv);
    }
}

void ControlWindowTest::SetUp()
{
    forgetAllCells();
    LastConnection::forget();
    sim = std::make_unique<SimProcess>(std::vector<std::string>{"--no-jitter"});
    ASSERT_EQ(sim->command("writelog on"), "ok");
    form = std::make_unique<MyForm>(QStringList{QString::fromStdString(sim->path())}, timing);
    // Installed before the connect click, so passes are counted from the start of the link.
    form->installEventFilter(&refreshes);
    form->show();
    clickConnectButton();
    ASSERT_TRUE(pumpUntil([this] { return linkGood(); })) << "the window did not connect";
    // The first good pass fills the cells; two refreshes later every control shows them.
    ASSERT_TRUE(pumpUntil([] {
        std::uint16_t v = 0;
        return InputServiceLogin.GetValue(v);
    }));
    ASSERT_TRUE(waitForRefreshes(2));
    // The form's own tests once more with the overview sweeping and reading the line beside it
    // (ui/withOverview.cmake): the form must behave as it does alone.
    if (qEnvironmentVariableIsSet("VEXO_TEST_WITH_OVERVIEW")) {
        ASSERT_NE(form->openOverview(), nullptr);
    }
    simWrites(); // nothing from the connect itself counts
}

void ControlWindowTest::TearDown()
{
    // The window goes before the simulator it talks to and before the cells are emptied; a living
    // window could still use both.
    form.reset();
    sim.reset();
    forgetAllCells();
}

bool ControlWindowTest::pumpUntil(const std::function<bool()> &condition,
                                  std::chrono::milliseconds timeout)
{
    return waitUntil(
        [&] {
            // The limit of 5 ms lets the condition and the timeout be checked even when events
            // keep coming.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return condition();
        },
        timeout);
}

bool ControlWindowTest::waitForRefreshes(int count)
{
    // The counter is not set back between waits, so the target is relative: with 10 passes counted
    // and a count of 2 it is 12.
    const int target = refreshes.passes + count;
    return pumpUntil([&] { return refreshes.passes >= target; });
}

int ControlWindowTest::simValue(int registerNumber)
{
    const std::string reply = sim->command("get " + std::to_string(registerNumber));
    // rfind() from position 0 tests the beginning only. A reply of "ok 345" passes and substr(3)
    // leaves "345".
    EXPECT_EQ(reply.rfind("ok ", 0), 0u) << reply;
    return std::stoi(reply.substr(3));
}

void ControlWindowTest::simSet(int registerNumber, int value)
{
    ASSERT_EQ(sim->command("set " + std::to_string(registerNumber) + " " + std::to_string(value)),
              "ok");
}

std::vector<std::pair<int, int>> ControlWindowTest::simWrites()
{
    std::istringstream reply(sim->command("writes"));
    std::string word;
    reply >> word; // "ok"
    std::vector<std::pair<int, int>> writes;
    int reg = 0;
    int value = 0;
    // Each entry is a word and two numbers, and the word is dropped. The loop ends at the first
    // incomplete entry, so an empty log gives an empty list.
    while (reply >> word >> reg >> value)
        writes.emplace_back(reg, value);
    return writes;
}

int ControlWindowTest::simWriteRequests()
{
    const std::string reply = sim->command("stats");
    const auto at = reply.find(" fc06=");
    // The searched text is 6 characters long, and stoi() stops at the first character that is no
    // digit, so later fields do not matter. A reply without the field counts as 0.
    return at == std::string::npos ? 0 : std::stoi(reply.substr(at + 6));
}

bool ControlWindowTest::waitForWrite(int registerNumber, int value,
                                     std::chrono::milliseconds timeout)
{
    const std::pair<int, int> wanted{registerNumber, value};
    return pumpUntil(
        [&] {
            for (const auto &write : simWrites())
                seenWrites.push_back(write);
            // Writes seen earlier match too. Clear seenWrites first when the same register and
            // value may already be in it.
            return std::find(seenWrites.begin(), seenWrites.end(), wanted) != seenWrites.end();
        },
        timeout);
}

ControlWindowTest::SaveEndWatch::SaveEndWatch(ControlWindowTest &test)
    : mTest(test)
{
    mTest.form->session().addObserver(this);
}

ControlWindowTest::SaveEndWatch::~SaveEndWatch()
{
    // Needs the form, so a watch has to end within the test body, before TearDown() destroys the
    // window.
    mTest.form->session().removeObserver(this);
}

void ControlWindowTest::SaveEndWatch::saveFinished(const SaveOutcome &)
{
    const auto *label = mTest.form->findChild<QLabel *>(QStringLiteral("labelSoftState"));
    status = label->text();
    colour = label->palette().color(QPalette::WindowText);
    errorFlag = mTest.form->VexoModbus.bErrorStatus;
}

void ControlWindowTest::enterServiceMode(const QString &password)
{
    control<QLineEdit>("textBoxLogin")->setText(password);
    QTest::mouseClick(control<QPushButton>("buttonInputService"), Qt::LeftButton);
    // Any text that is not empty is expected to give the super level, so pass either nothing or
    // the right password.
    const int code = password.isEmpty() ? AccessCodes::Service : AccessCodes::SuperService;
    ASSERT_TRUE(waitForWrite(InputServiceLogin.GetAddress(), code));
    // The refresh after the read-back unlocks the controls.
    ASSERT_TRUE(pumpUntil([&] {
        std::uint16_t v = 0;
        return InputServiceLogin.GetValue(v) && v == code;
    }));
    ASSERT_TRUE(waitForRefreshes(2));
}

void ControlWindowTest::cutLine()
{
    ASSERT_EQ(sim->command("silent on"), "ok");
    ASSERT_TRUE(
        pumpUntil([this] { return !form->VexoModbus.bConnectStatus; }, std::chrono::seconds(10)));
    // The link's flag drops first and the widgets follow in a refresh. Of two passes begun after
    // the flag fell, at least one has run whole.
    ASSERT_TRUE(waitForRefreshes(2));
}

void ControlWindowTest::restoreLine()
{
    ASSERT_EQ(sim->command("silent off"), "ok");
    ASSERT_TRUE(pumpUntil([this] { return linkGood(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitForRefreshes(2));
}

void ControlWindowTest::clickConnectButton()
{
    QTest::mouseClick(control<QPushButton>("buttonConnect"), Qt::LeftButton);
}

} // namespace Project2::Test
