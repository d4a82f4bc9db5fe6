// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one save sequence, run by the window's session and by vexo-cli against the simulator: both
// follow the rate and address the ballast's own registers name, whatever anyone shows of them;
// neither reconnects when those registers describe the line already in use, nor when they name
// an address no connection can use (the ballast then keeps its line too). A save code whose
// answer is lost is checked all the same (the ballast took it, and may have moved); a check
// whose port goes away under it is not taken for the ballast's silence.
#include "cli/ExitStatus.h"
#include "cli/LineConnection.h"
#include "cli/SaveReport.h"
#include "link/ExchangePass.h"
#include "model/AccessCodes.h"
#include "model/RegisterMap.h"
#include "session/DeviceSession.h"
#include "tests/support/SimProcess.h"
#include "tests/support/UnplugOnWrite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

using namespace Project2;
using namespace Project2::Test;
using namespace std::chrono_literals;

namespace {

enum class Caller { WindowSession, CommandLine };

// What the ballast's line registers hold when the save comes.
enum class Line {
    Unchanged,
    NewRateAndAddress, // 19200 baud, address 12
    AddressZero,       // planted past the ballast's checks
};

// What happens to the save code's request on the line.
enum class Code {
    Answered,
    AnswerSpoiled, // the ballast takes the code, its answer comes back spoiled
    PortGone,      // the adapter is pulled out as the code leaves: the port is dead after it
};

struct Case
{
    const char *name;
    Caller caller;
    Line line;
    Code code = Code::Answered;
};

struct SaveEnd : SessionObserver
{
    explicit SaveEnd(const VexoModbusClass &link)
        : link(link)
    {}
    void saveFinished(const SaveOutcome &outcome) override
    {
        ends.push_back(outcome);
        errorFlags.push_back(link.bErrorStatus);
    }
    const VexoModbusClass &link;
    std::vector<SaveOutcome> ends;
    std::vector<bool> errorFlags; // the link's, as each save ended
};

bool pollUntil(DeviceSession &session, const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        session.poll();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class OneSaveSequence : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ExchangeSteps::DropPendingWrites(); // the cells are global: nothing from another test
        // The ballast saves (and moves) at once: the test checks what is followed, not how long
        // a save takes.
        ASSERT_EQ(sim.command("speed 1000"), "ok");
    }

    void plantLineSettings()
    {
        switch (GetParam().line) {
        case Line::Unchanged:
            break;
        case Line::NewRateAndAddress:
            ASSERT_EQ(sim.command("set DeviceModbusBaudRate 5"), "ok");
            ASSERT_EQ(sim.command("set DeviceModbusAddress 12"), "ok");
            break;
        case Line::AddressZero:
            ASSERT_EQ(sim.command("set DeviceModbusAddress 0"), "ok");
            break;
        }
    }

    // Armed just before the save: nothing else writes on the line in between.
    std::unique_ptr<UnplugOnWrite> armCodeFault(ModbusClient &client, FrameObserver *next)
    {
        switch (GetParam().code) {
        case Code::Answered:
            break;
        case Code::AnswerSpoiled:
            EXPECT_EQ(sim.command("fault echo next 1").rfind("ok", 0), 0u);
            break;
        case Code::PortGone:
            return std::make_unique<UnplugOnWrite>(client, next, sim, AccessCodes::Save, 3s);
        }
        return nullptr;
    }

    bool follows() const { return GetParam().line == Line::NewRateAndAddress; }
    bool portGone() const { return GetParam().code == Code::PortGone; }

    Endpoint expected() const
    {
        Endpoint e{sim.path()};
        e.address = follows() ? 12 : 1;
        e.baud = follows() ? 19200 : 9600;
        return e;
    }

    SimProcess sim{{"--address", "1"}};
};

TEST_P(OneSaveSequence, FollowsOnlyANewLineTheBallastsRegistersNameAndAConnectionCanUse)
{
    if (GetParam().caller == Caller::WindowSession) {
        SessionTiming timing;
        timing.switchOver = 100ms;
        DeviceSession session("save test", nullptr, timing);
        SaveEnd end(session.VexoModbus);
        session.addObserver(&end);
        session.start();
        LineEndpoint endpoint;
        endpoint.port = sim.path();
        endpoint.address = 1;
        ASSERT_TRUE(session.connectNow(endpoint).connected);
        ASSERT_TRUE(pollUntil(session, [&] { return session.VexoModbus.bConnectStatus.load(); }));
        ASSERT_TRUE(session.VexoModbus
                        .WriteRegisterNow(InputServiceLogin.GetAddress(), AccessCodes::Service)
                        .done());
        plantLineSettings();
        const auto unplug = armCodeFault(session.VexoModbus, &session.lineLog);

        session.startSave(true);
        ASSERT_TRUE(session.saving());
        ASSERT_TRUE(pollUntil(session, [&] { return !end.ends.empty(); }));
        EXPECT_FALSE(session.saving());
        const SaveOutcome &outcome = end.ends.front();
        EXPECT_EQ(outcome.code.done(), GetParam().code == Code::Answered);
        if (portGone()) {
            EXPECT_EQ(unplug->reply(), "ok unplugged for 3000 ms");
            EXPECT_EQ(outcome.end, SaveOutcome::End::CheckBroken);
            EXPECT_TRUE(end.errorFlags.front());
            EXPECT_FALSE(outcome.followed);
            session.shutDown();
            return;
        }
        EXPECT_EQ(outcome.end, SaveOutcome::End::Saved);
        EXPECT_EQ(outcome.lineChanged, GetParam().line != Line::Unchanged);
        EXPECT_EQ(outcome.followed, follows());
        EXPECT_EQ(outcome.refusal, GetParam().line == Line::AddressZero
                                       ? SaveOutcome::Refusal::AddressZero
                                       : SaveOutcome::Refusal::None);
        EXPECT_EQ(static_cast<const Endpoint &>(session.endpoint()), expected());
        EXPECT_EQ(session.VexoModbus.UnitIdentifier, expected().address);
        // The exchange goes on at the ballast's line.
        const std::uint64_t passes = session.completedPasses();
        EXPECT_TRUE(pollUntil(session, [&] {
            return session.completedPasses() >= passes + 2 && session.VexoModbus.bConnectStatus;
        }));
        session.shutDown();
    } else {
        Cli::LineOptions line;
        static_cast<Endpoint &>(line) = Endpoint{sim.path()};
        line.address = 1;
        Cli::LineConnection connection(line);
        ASSERT_TRUE(connection.open());
        ASSERT_TRUE(connection.link()
                        .WriteRegisterNow(InputServiceLogin.GetAddress(), AccessCodes::Service)
                        .done());
        plantLineSettings();
        const auto unplug = armCodeFault(connection.link(), nullptr);

        std::ostringstream out;
        std::ostringstream err;
        if (portGone()) {
            EXPECT_EQ(Cli::RunSaveAndReport(connection, out, err), Cli::ExitLine) << err.str();
            EXPECT_EQ(err.str().rfind("vexo-cli: check the saving state at ", 0), 0u) << err.str();
            return;
        }
        const int refused = GetParam().line == Line::AddressZero ? 1 : 0;
        EXPECT_EQ(Cli::RunSaveAndReport(connection, out, err), refused) << err.str();
        EXPECT_EQ(out.str().find("the answer to the save command was lost") != std::string::npos,
                  GetParam().code == Code::AnswerSpoiled)
            << out.str();
        EXPECT_EQ(out.str().find("reconnecting") != std::string::npos, follows()) << out.str();
        EXPECT_EQ(err.str().find("cannot follow") != std::string::npos, refused == 1) << err.str();
        EXPECT_EQ(static_cast<const Endpoint &>(connection.line()), expected());
        std::vector<std::uint16_t> state;
        EXPECT_TRUE(
            connection.link().ReadRegistersNow(CommandSaveSetting.GetAddress(), 1, state).done());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneSaveSequence,
    testing::Values(
        Case{"WindowFollowsANewRateAndAddress", Caller::WindowSession, Line::NewRateAndAddress},
        Case{"WindowKeepsAnUnchangedLine", Caller::WindowSession, Line::Unchanged},
        Case{"WindowKeepsItsLineForAddressZero", Caller::WindowSession, Line::AddressZero},
        Case{"CommandLineFollowsANewRateAndAddress", Caller::CommandLine, Line::NewRateAndAddress},
        Case{"CommandLineKeepsAnUnchangedLine", Caller::CommandLine, Line::Unchanged},
        Case{"CommandLineKeepsItsLineForAddressZero", Caller::CommandLine, Line::AddressZero},
        Case{"WindowChecksASaveCodeWhoseAnswerIsLost", Caller::WindowSession, Line::Unchanged,
             Code::AnswerSpoiled},
        Case{"WindowFollowsAfterASaveCodeWhoseAnswerIsLost", Caller::WindowSession,
             Line::NewRateAndAddress, Code::AnswerSpoiled},
        Case{"WindowCheckBreaksWithItsPort", Caller::WindowSession, Line::Unchanged,
             Code::PortGone},
        Case{"CommandLineChecksASaveCodeWhoseAnswerIsLost", Caller::CommandLine, Line::Unchanged,
             Code::AnswerSpoiled},
        Case{"CommandLineFollowsAfterASaveCodeWhoseAnswerIsLost", Caller::CommandLine,
             Line::NewRateAndAddress, Code::AnswerSpoiled},
        Case{"CommandLineCheckBreaksWithItsPort", Caller::CommandLine, Line::Unchanged,
             Code::PortGone}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
