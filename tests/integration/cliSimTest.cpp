// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-cli against the simulator: backup, compare and restore of changed settings, a restore
// that moves the ballast to another rate and address and ends connected there, the password
// from standard input, refused files, and Ctrl-C.
#include "devlinkSimFixture.h"
#include "model/AccessCodes.h"
#include "reliabilityWriteLog.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildRun.h"
#include "tests/support/PtyPair.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared at global scope so that it names the C library's variable; inside the namespace it
// would be a different one. The spawn below passes it on as the child's environment.
extern char **environ;

namespace Project2::Test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// One end of a pipe from the child, read as far as there is something within a wait.
class PipeReader
{
public:
    explicit PipeReader(int fd)
        : mFd(fd)
    {}
    ~PipeReader() { close(); }
    PipeReader(const PipeReader &) = delete;
    PipeReader &operator=(const PipeReader &) = delete;

    const std::string &text(int ms = 50)
    {
        pollfd pfd{mFd, POLLIN, 0};
        if (mFd >= 0 && ::poll(&pfd, 1, ms) > 0) {
            char chunk[4096];
            const ssize_t n = ::read(mFd, chunk, sizeof chunk);
            if (n > 0)
                mText.append(chunk, static_cast<std::size_t>(n));
        }
        return mText;
    }
    // Reads what is left after the child has gone.
    void drain()
    {
        for (std::size_t before = ~std::size_t{0}; before != mText.size();) {
            before = mText.size();
            text(0);
        }
    }
    // As a reader that goes away does: the writer's next write gets EPIPE.
    void close()
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
    }

private:
    int mFd = -1;
    std::string mText;
};

// How the child's standard streams are set up.
struct CliStreams
{
    std::string input = "/dev/null"; // opened for standard input
    bool ownStdout = false; // standard output on a pipe of its own (else together with errors)
};

// vexo-cli as a child whose output can be watched while it runs and which can be interrupted.
class CliProcess
{
public:
    explicit CliProcess(std::vector<std::string> args, const CliStreams &streams = {})
    {
        args.insert(args.begin(), cliProgram());
        const auto [errRead, errWrite] = makePipe();
        const auto [outRead, outWrite] = streams.ownStdout ? makePipe() : std::pair{-1, errWrite};
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, outWrite, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errWrite, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, streams.input.c_str(), O_RDWR, 0);
        if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        ::close(errWrite);
        if (streams.ownStdout) {
            ::close(outWrite);
            mStdout = std::make_unique<PipeReader>(outRead);
        }
        mErr = std::make_unique<PipeReader>(errRead);
    }
    ~CliProcess()
    {
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    // Standard error, with standard output unless it has a pipe of its own.
    const std::string &output(int ms = 50) { return mErr->text(ms); }
    const std::string &standardOutput(int ms = 50) { return mStdout->text(ms); }
    void closeStandardOutput() { mStdout->close(); }
    void signal(int s) { ::kill(mPid, s); }
    int wait()
    {
        int status = 0;
        ::waitpid(mPid, &status, 0);
        return reaped(status);
    }
    // The exit status, or nothing while it still runs after `limit`.
    std::optional<int> waitFor(std::chrono::milliseconds limit)
    {
        int status = 0;
        if (!waitUntil([&] { return ::waitpid(mPid, &status, WNOHANG) == mPid; }, limit))
            return std::nullopt;
        return reaped(status);
    }

private:
    static std::pair<int, int> makePipe()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        return {fds[0], fds[1]};
    }
    int reaped(int status)
    {
        mPid = -1;
        mErr->drain();
        if (mStdout)
            mStdout->drain();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t mPid = -1;
    std::unique_ptr<PipeReader> mErr;
    std::unique_ptr<PipeReader> mStdout;
};

class CliWithSim : public testing::Test
{
protected:
    void SetUp() override
    {
        file = sim.directory() + "/settings.json";
        // Switched on before any test body runs, since the tests judge a restore by its logged
        // writes.
        ASSERT_EQ(sim.command("writelog on"), "ok");
    }

    ChildResult cli(std::vector<std::string> args, const std::string &stdinLine = {})
    {
        std::vector<std::string> command{cliProgram(), "--port", sim.path()};
        command.insert(command.end(), args.begin(), args.end());
        // An empty stdinLine means that no input is piped in, not that an empty line is sent.
        if (stdinLine.empty())
            return runChild(command, std::chrono::seconds(60));
        // Words are put in single quotes, so neither they nor stdinLine may contain one. The tool
        // is last in the pipeline, so the shell's exit status is the tool's and not that of
        // printf.
        std::string line = "printf '%s\\n' '" + stdinLine + "' | exec";
        for (const auto &word : command)
            line += " '" + word + "'";
        return runChild({"sh", "-c", line}, std::chrono::seconds(60));
    }

    // A failed ASSERT leaves only this function; the test goes on, marked as failed.
    void set(const std::string &what) { ASSERT_EQ(sim.command("set " + what), "ok") << what; }
    // Skips the three characters of "ok ", so "ok 321" gives 321. A reply without a number makes
    // std::stoi or substr throw, which fails the test.
    int reg(const std::string &what) { return std::stoi(sim.command("get " + what).substr(3)); }
    std::vector<std::pair<int, int>> writes() { return parseWriteLog(sim.command("writes")); }

    SimProcess sim;
    std::string file;
};

TEST_F(CliWithSim, BackupChangeThreeCompareRestoreCompare)
{
    const ChildResult backup = cli({"backup", file});
    ASSERT_EQ(backup.status, 0) << backup.output;
    // Remembered before the changes, as these are the values the restore must write back.
    const int power = reg("NominalLampPower_Wt");
    const int heating = reg("HeatingLamp_Prc");
    const int leakage = reg("LeakageFromLampCableProtection_OnOff");
    set("NominalLampPower_Wt " + std::to_string(power + 100));
    set("HeatingLamp_Prc " + std::to_string(heating == 50 ? 60 : 50));
    set("LeakageFromLampCableProtection_OnOff " + std::to_string(1 - leakage));

    const ChildResult compare = cli({"compare", file});
    // compare exits with 1 when settings differ and with 0 when they are equal.
    EXPECT_EQ(compare.status, 1) << compare.output;
    EXPECT_THAT(compare.output, HasSubstr("3 of 21 settings differ"));
    for (const char *name :
         {"NominalLampPower_Wt", "HeatingLamp_Prc", "LeakageFromLampCableProtection_OnOff"})
        EXPECT_THAT(compare.output, HasSubstr(name));

    // Empties the log, so that the check below sees the writes of the restore alone.
    writes();
    const ChildResult restore = cli({"restore", file});
    EXPECT_EQ(restore.status, 0) << restore.output;
    EXPECT_THAT(restore.output, HasSubstr("3 of 3 written settings took"));
    // Apart from entering and leaving service mode, exactly the three settings were written.
    const int service = AccessCodes::Service;
    // The order counts: log in through 40014, write the settings by rising register, then write 0
    // to 40014 to leave service mode.
    EXPECT_THAT(writes(), ElementsAre(std::pair{40014, service}, std::pair{40024, power},
                                      std::pair{40027, heating}, std::pair{40044, leakage},
                                      std::pair{40014, 0}));

    const ChildResult again = cli({"compare", file});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_THAT(again.output, HasSubstr("equal"));
}

TEST_F(CliWithSim, RestoreWithSaveOfANewRateAndAddressEndsConnectedThere)
{
    // A file of the same ballast set to 19200 baud and address 12.
    set("DeviceModbusBaudRate 5");
    set("DeviceModbusAddress 12");
    ASSERT_EQ(cli({"backup", file}).status, 0);
    set("DeviceModbusBaudRate 3");
    set("DeviceModbusAddress 100");

    const ChildResult restore = cli({"restore", file, "--save", "--line-settings"});
    EXPECT_EQ(restore.status, 0) << restore.output;
    EXPECT_THAT(restore.output, HasSubstr("address 12 is free on the line"));
    EXPECT_THAT(restore.output, HasSubstr("reconnecting at 19200 8N1 address 12"));
    EXPECT_THAT(restore.output, HasSubstr("settings saved; connected at 19200 8N1 address 12"));
    EXPECT_EQ(reg("InputServiceLogin"), 0); // left at the new settings

    const ChildResult there = cli({"--baud", "19200", "--address", "12", "compare", file});
    EXPECT_EQ(there.status, 0) << there.output;
    const ChildResult old = cli({"--timeout", "100", "compare", file});
    EXPECT_EQ(old.status, 4) << old.output;
}

// One file for every ballast of a line: the settings go in, each ballast keeps its own address
// and line settings, and says so.
TEST(CliRestoreLineSettings, AnotherBallastsFileLeavesAddressAndLineSettingsAsTheyWere)
{
    SimProcess ballast1({"--address", "1"});
    const std::string lamp3 = ballast1.directory() + "/lamp3.vexo.json";
    {
        SimProcess ballast3({"--address", "3", "--baud", "19200"});
        ASSERT_EQ(ballast3.command("set NominalLampPower_Wt 700"), "ok");
        const ChildResult backup = runChild({cliProgram(), "--port", ballast3.path(), "--baud",
                                             "19200", "--address", "3", "backup", lamp3},
                                            std::chrono::seconds(30));
        ASSERT_EQ(backup.status, 0) << backup.output;
    }
    const auto cliAt1 = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {cliProgram(), "--port", ballast1.path(), "--address", "1"});
        return runChild(args, std::chrono::seconds(60));
    };
    const ChildResult restore = cliAt1({"restore", lamp3, "--save"});
    EXPECT_EQ(restore.status, 0) << restore.output;
    EXPECT_THAT(restore.output, HasSubstr("NominalLampPower_Wt: took 700"));
    EXPECT_THAT(restore.output, HasSubstr("DeviceModbusAddress: kept at 1 (file: 3)"));
    EXPECT_THAT(restore.output, HasSubstr("DeviceModbusBaudRate: kept at 9600 (file: 19200)"));
    EXPECT_THAT(restore.output, HasSubstr("line settings were kept as they were"));
    EXPECT_THAT(restore.output, HasSubstr("settings saved; connected at 9600 8N1 address 1"));
    const auto reg = [&](const char *name) {
        return std::stoi(ballast1.command(std::string("get ") + name).substr(3));
    };
    EXPECT_EQ(reg("DeviceModbusAddress"), 1);
    EXPECT_EQ(reg("DeviceModbusBaudRate"), 3);
    EXPECT_EQ(reg("NominalLampPower_Wt"), 700);
    EXPECT_EQ(reg("CommandSaveSetting"), 0);
    EXPECT_EQ(cliAt1({"read"}).status, 0); // still there after the save
}

TEST_F(CliWithSim, SuperServicePasswordComesFromStandardInput)
{
    ASSERT_EQ(cli({"backup", file}).status, 0);
    set("ACVoltageCalibrateCoefficient 7");
    writes();

    // The word differs from the accepted one only in the case of a letter, so this also checks
    // that case matters.
    const ChildResult wrong = cli({"restore", file, "--super"}, "tamarisk");
    EXPECT_EQ(wrong.status, 5) << wrong.output;
    EXPECT_THAT(wrong.output, HasSubstr("wrong super-service password; nothing was sent"));
    // No login attempt in the log shows that the tool itself rejects the password before it writes
    // to the ballast.
    EXPECT_TRUE(writes().empty());

    const ChildResult service = cli({"restore", file});
    // Without --super the restore still runs, but a skipped setting makes it end with 1 instead of
    // 0.
    EXPECT_EQ(service.status, 1) << service.output;
    EXPECT_THAT(service.output,
                HasSubstr("ACVoltageCalibrateCoefficient: skipped, needs super-service mode"));
    EXPECT_EQ(reg("ACVoltageCalibrateCoefficient"), 7);

    const ChildResult super = cli({"restore", file, "--super"}, "Tamarisk");
    EXPECT_EQ(super.status, 0) << super.output;
    // 0 is the value from the backup, taken before the test set 7.
    EXPECT_EQ(reg("ACVoltageCalibrateCoefficient"), 0);
    EXPECT_EQ(reg("InputServiceLogin"), 0);
}

TEST_F(CliWithSim, BadFilesAreRefusedBeforeAnythingIsWritten)
{
    ASSERT_EQ(cli({"backup", file}).status, 0);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Starts from the untouched text each time, so the damage of one case does not carry over to
    // the next. Only the first match is replaced, and `from` must occur in the file: otherwise
    // replace throws.
    const auto spoil = [&](const std::string &from, const std::string &to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        // The temporary stream is closed at the end of the statement, so the tool finds the
        // complete file.
        std::ofstream(file) << t;
    };
    set("NominalLampPower_Wt 999");
    // The 999 set just before gives a restore something to write. Without a difference, an empty
    // log would prove nothing.
    writes();

    // Each case damages one thing. As the status is 3 throughout, it is the message that shows
    // which check refused the file.
    struct Case
    {
        std::string from, to, message;
        int status;
    };
    const Case cases[] = {
        {"\"register\": 40024", "\"register\": 40025",
         "key settings.NominalLampPower_Wt.register is 40025, but this setting is register 40024",
         3},
        {"\"raw\": 100,", "\"raw\": \"100\",", "must be an integer 0..65535", 3},
        {"\"format\"", "\"farmat\"", "not a ballast settings file", 3},
        {"simulated", "other", "(--any-device takes it anyway)", 3},
        {"\"schema\": 1", "\"schema\": 2", "(--newer-schema takes it anyway)", 3},
        {"\"readAt\"", "\"readAt\" \"x\"", "line 8, column", 3},
        {"\"raw\": 3,", "\"raw\": 3000,", "= 3000 in the file is out of range", 3},
    };
    for (const Case &c : cases) {
        spoil(c.from, c.to);
        const ChildResult restore = cli({"restore", file});
        EXPECT_EQ(restore.status, c.status) << c.to << ": " << restore.output;
        EXPECT_THAT(restore.output, HasSubstr(c.message)) << c.to;
    }
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(reg("NominalLampPower_Wt"), 999);

    // The same damage as in the table, but with --any-device the refusal becomes a warning and the
    // restore goes through.
    spoil("simulated", "other");
    const ChildResult taken = cli({"restore", file, "--any-device"});
    EXPECT_EQ(taken.status, 0) << taken.output;
    EXPECT_THAT(taken.output, HasSubstr("warning"));
}

TEST_F(CliWithSim, CtrlCEndsWatchAndReleasesThePort)
{
    CliProcess watch({"--port", sim.path(), "watch", "--csv", "--interval", "50"});
    ASSERT_TRUE(waitUntil([&] {
        // Three line ends mean the heading and at least two rows, so the watch is really polling
        // before the port is tried by a second run.
        const std::string &out = watch.output();
        return std::count(out.begin(), out.end(), '\n') >= 3;
    }));
    EXPECT_THAT(watch.output(), HasSubstr("time,status,ACVoltage_V"));
    // While it runs, the port is its own.
    EXPECT_EQ(cli({"compare", file}).status, 4);
    watch.signal(SIGINT);
    EXPECT_EQ(watch.wait(), 130);
    // The second run that was turned away must not have cost the watch an answer.
    EXPECT_THAT(watch.output(), Not(HasSubstr("no-answer")));
    const ChildResult after = cli({"read"});
    EXPECT_EQ(after.status, 0) << after.output;
}

// Whatever stops a restore, a signal or the reader of its output going away: the writes end
// whole, the ballast leaves service mode, the port is released, and the status says what
// stopped it (128 + the signal, as a shell reports it).
TEST_F(CliWithSim, WhateverStopsARestoreLeavesServiceModeAndSaysWhy)
{
    ASSERT_EQ(cli({"backup", file}).status, 0);
    struct Case
    {
        const char *what;
        int signal; // 0: the test closes the command's standard output
        int status;
        const char *message;
    };
    const Case cases[] = {
        {"Ctrl-C", SIGINT, 130, "interrupted; the settings written so far are not saved"},
        {"SIGTERM", SIGTERM, 143, "stopped: terminated (SIGTERM)"},
        {"hang-up", SIGHUP, 129, "stopped: hang-up (SIGHUP)"},
        {"closed pipe", 0, 141, "stopped: the standard output was closed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Five settings to write, each answer slowed so that the stop comes in the middle.
        set("NominalLampPower_Wt 990");
        set("AfterPowerUpTimeBeforStart_Sec 200");
        set("HeatingLamp_Prc 11");
        set("HeatingLampTime_Sec 222");
        set("HeatingCathodesTime_Sec 1");
        writes();
        ASSERT_EQ(sim.command("fault late 100 1").rfind("ok", 0), 0u);
        CliProcess restore({"--port", sim.path(), "restore", file}, {.ownStdout = true});
        ASSERT_TRUE(
            waitUntil([&] { return restore.standardOutput().find(": took") != std::string::npos; },
                      std::chrono::seconds(20)));
        if (c.signal != 0)
            restore.signal(c.signal);
        else
            restore.closeStandardOutput();
        EXPECT_EQ(restore.wait(), c.status) << restore.output();
        EXPECT_THAT(restore.output(), HasSubstr(c.message));
        if (c.signal != 0) {
            EXPECT_THAT(restore.standardOutput(), HasSubstr(": not written"));
        }
        ASSERT_EQ(sim.command("fault clear"), "ok");

        // Whole writes only, each a setting of the file, and service mode left at the end.
        const auto log = writes();
        ASSERT_GE(log.size(), 3u);
        EXPECT_LT(log.size(), 7u);
        EXPECT_EQ(log.front(), (std::pair{40014, static_cast<int>(AccessCodes::Service)}));
        EXPECT_EQ(log.back(), (std::pair{40014, 0}));
        EXPECT_THAT(sim.command("stats"), HasSubstr(" broken=0 "));
        EXPECT_EQ(reg("InputServiceLogin"), 0);
        EXPECT_EQ(cli({"read"}).status, 0); // the port was released
    }
}

// A Ctrl-C at the password prompt ends the command there; the password typed afterwards is
// read by nobody, and nothing has gone on the line.
TEST_F(CliWithSim, CtrlCAtThePasswordPromptEndsItBeforeAnythingIsSent)
{
    ASSERT_EQ(cli({"backup", file}).status, 0);
    set("ACVoltageCalibrateCoefficient 7");
    writes();
    PtyPair terminal;
    CliProcess restore({"--port", sim.path(), "restore", file, "--super"},
                       {.input = terminal.slavePath()});
    ASSERT_TRUE(waitUntil(
        [&] { return restore.output().find("Super-service password: ") != std::string::npos; },
        std::chrono::seconds(20)));
    restore.signal(SIGINT);
    const std::optional<int> ended = restore.waitFor(std::chrono::seconds(10));
    const std::string password = "Tamarisk\n";
    terminal.write({reinterpret_cast<const std::uint8_t *>(password.data()), password.size()});
    const int status = ended ? *ended : restore.wait();
    EXPECT_TRUE(ended) << "still waiting for the password after Ctrl-C";
    EXPECT_EQ(status, 130) << restore.output();
    EXPECT_THAT(restore.output(), HasSubstr("interrupted at the password; nothing was sent"));
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(reg("ACVoltageCalibrateCoefficient"), 7);
}

// Once the save code is out the save is seen through; a Ctrl-C meanwhile does not make a
// finished save look failed.
TEST_F(CliWithSim, CtrlCWhileASentSaveCompletesKeepsItsSuccess)
{
    ASSERT_EQ(cli({"backup", file}).status, 0);
    set("NominalLampPower_Wt 990");
    writes();
    CliProcess restore({"--port", sim.path(), "restore", file, "--save"});
    const std::pair saveCode{static_cast<int>(CommandSaveSetting.GetAddress()),
                             static_cast<int>(AccessCodes::Save)};
    std::vector<std::pair<int, int>> log;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto &w : writes())
                log.push_back(w);
            return std::find(log.begin(), log.end(), saveCode) != log.end();
        },
        std::chrono::seconds(20), std::chrono::milliseconds(20)));
    restore.signal(SIGINT);
    EXPECT_EQ(restore.wait(), 0) << restore.output();
    EXPECT_THAT(restore.output(), HasSubstr("settings saved"));
    EXPECT_EQ(reg("InputServiceLogin"), 0);
    EXPECT_EQ(reg("CommandSaveSetting"), 0);
}

// Escape sequences in the ballast's type name or in a file's reach the terminal as text.
TEST_F(CliWithSim, TextFromTheBallastAndTheFileIsPrintedEscaped)
{
    ASSERT_EQ(sim.command("name VEXO\x1b]0;owned\x07 \xc2\x9b"
                          "2J\\"),
              "ok");
    const ChildResult read = cli({"read"});
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_THAT(read.output, HasSubstr("type      VEXO\\x1b]0;owned\\x07 \\u009b2J\\\\\n"));

    const ChildResult backup = cli({"backup", file});
    ASSERT_EQ(backup.status, 0) << backup.output;
    ASSERT_EQ(sim.command("name other"), "ok");
    const ChildResult compare = cli({"compare", file, "--any-device"});
    EXPECT_THAT(compare.output, HasSubstr("is from a \"VEXO\\x1b]0;owned\\x07 \\u009b2J\\\\\""));
    for (const std::string &output : {read.output, backup.output, compare.output})
        for (const char *raw : {"\x1b", "\x07", "\xc2\x9b"})
            EXPECT_EQ(output.find(raw), std::string::npos) << output;
}

// A person reads the state and the flags by name; a script finds the raw value beside the
// name. A setting can be written by its register number as well as by its cell.
TEST_F(CliWithSim, ReadNamesTheStateAndFlagsAndWriteTakesARegisterNumber)
{
    set("SystemState 9");
    set("ErrorsFlags 5");
    const ChildResult read = cli({"read"});
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_THAT(read.output, testing::ContainsRegex("SystemState +30007 +9 +Ballast overheated\n"));
    EXPECT_THAT(read.output, testing::ContainsRegex("ErrorsFlags +30005 +5 +ACU_MIN ACU\n"));

    set("SystemState 16");
    const ChildResult json = cli({"read", "--json"});
    ASSERT_EQ(json.status, 0) << json.output;
    EXPECT_THAT(json.output, HasSubstr(R"("SystemState": {
      "register": 30007,
      "raw": 16,
      "name": null
    })"));
    EXPECT_THAT(json.output, HasSubstr(R"("ErrorsFlags": {
      "register": 30005,
      "raw": 5,
      "flags": [
        "ACU_MIN",
        "ACU"
      ]
    })"));

    const ChildResult write = cli({"write", "40024", "500"});
    EXPECT_EQ(write.status, 0) << write.output;
    EXPECT_THAT(write.output, HasSubstr("NominalLampPower_Wt: took 500 (not saved)"));
    EXPECT_EQ(reg("NominalLampPower_Wt"), 500);
    for (const char *notASetting : {"40014", "30001", "40099"}) {
        const ChildResult refused = cli({"write", notASetting, "1"});
        EXPECT_EQ(refused.status, 2) << refused.output;
        EXPECT_THAT(refused.output, HasSubstr("is not a stored setting")) << notASetting;
    }
}

TEST_F(CliWithSim, UsageErrorsAndHelp)
{
    // Run without cli() because help and version must work with no port given.
    EXPECT_EQ(runChild({cliProgram(), "--help"}, std::chrono::seconds(10)).status, 0);
    EXPECT_THAT(runChild({cliProgram(), "--version"}, std::chrono::seconds(10)).output,
                HasSubstr("vexo-cli 0."));
    EXPECT_EQ(cli({"frobnicate"}).status, 2);
    EXPECT_EQ(cli({"--baud", "9601", "read"}).status, 2);
    // These two are refused by the tool itself: 1001 is out of range for the setting, and the
    // login register cannot be written as if it were a setting.
    EXPECT_EQ(cli({"write", "NominalLampPower_Wt", "1001"}).status, 2);
    EXPECT_EQ(cli({"write", "InputServiceLogin", "1"}).status, 2);
    // A port that cannot be opened gives 4, apart from the 2 of a usage error.
    EXPECT_EQ(
        runChild({cliProgram(), "--port", "/nonexistent", "read"}, std::chrono::seconds(10)).status,
        4);
}

// The same tool through a gateway of each kind: the frames of -v are the ones on the wire (the
// Modbus TCP header in front, no CRC), and a sweep of line settings says it has nothing to sweep.
TEST(CliOverNetwork, ReadsThroughBothKindsOfGatewayAndTellsFailuresApart)
{
    for (const SimLine line : {SimLine::Tcp, SimLine::Mbap}) {
        SCOPED_TRACE(simLineName(line));
        SimProcess sim(line);
        // A value chosen by the test, so that finding it in the output proves it came through the
        // gateway.
        ASSERT_EQ(sim.command("set NominalLampPower_Wt 321"), "ok");
        const ChildResult read =
            runChild({cliProgram(), "--port", sim.path(), "-v", "read"}, std::chrono::seconds(30));
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_THAT(read.output, testing::ContainsRegex("NominalLampPower_Wt +40024 +321"));
        // 04 read input of register 0 x42 from slave 100, as sent.
        const std::string request =
            line == SimLine::Mbap ? "00 00 00 06 64 04 00 00 00 2A  |" : "64 04 00 00 00 2A ";
        // 64 is address 100 and 2A is 42 registers. In the Modbus TCP form, 00 00 is the protocol
        // and 00 06 the length of the six bytes from 64 to 2A; the transaction number before them
        // is left out of the match. The bar right after 2A shows that no CRC follows.
        EXPECT_THAT(read.output, HasSubstr(request));
        EXPECT_THAT(read.output, HasSubstr("answer slave 100 fc 04 42 reg"));

        const ChildResult find =
            runChild({cliProgram(), "--port", sim.path(), "find"}, std::chrono::seconds(30));
        EXPECT_EQ(find.status, 2) << find.output;
        EXPECT_THAT(find.output, HasSubstr("nothing to sweep"));
    }
    // Port 1 on the local host normally has no listener, so the connection is refused at once
    // rather than timing out.
    const ChildResult refused =
        runChild({cliProgram(), "--port", "tcp://127.0.0.1:1", "read"}, std::chrono::seconds(30));
    EXPECT_EQ(refused.status, 4) << refused.output;
    EXPECT_THAT(refused.output, HasSubstr("refused the connection"));
    // Names under .invalid are reserved and do not resolve. This mbap address has no port and
    // still gets as far as the name lookup.
    const ChildResult unknown =
        runChild({cliProgram(), "--port", "mbap://no-such-gateway.invalid", "read"},
                 std::chrono::seconds(30));
    EXPECT_EQ(unknown.status, 4) << unknown.output;
    EXPECT_THAT(unknown.output, HasSubstr("host no-such-gateway.invalid unknown"));
    // A tcp address must name its port, unlike the mbap one above. The mistake ends with 4, like
    // the failed connections, so the message tells them apart.
    const ChildResult malformed =
        runChild({cliProgram(), "--port", "tcp://gateway", "read"}, std::chrono::seconds(30));
    EXPECT_EQ(malformed.status, 4) << malformed.output;
    EXPECT_THAT(malformed.output, HasSubstr("needs its port"));
}

} // namespace
} // namespace Project2::Test
