// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "record/CsvFormat.h"
#include "record/CsvReader.h"
#include "record/RowFields.h"
#include "tests/unit/recordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Project2::Record::Csv {
namespace {

using Test::ManualClock;
using Test::sampleAt;
using Test::TempDir;

// The port, device and name hold a comma, double quotes and Cyrillic letters, so a header that
// skipped quoting or changed the encoding would not read back. Wall start and time start are both
// the manual clock's Epoch, which lets the tests expect every time as Epoch plus an offset.
SessionInfo someSession()
{
    SessionInfo info;
    info.tool = "vexo-control 0.1.0";
    info.port = "/dev/serial/by-id/usb-FTDI,port 0"; // a comma of its own
    info.baudrate = 115200;
    info.parity = 'E';
    info.stopBits = 2;
    info.address = 100;
    info.device = "VEXO \"UV\" 1000";
    info.firmware = "v2.3";
    info.name = "Реактор 1, лампа 3";
    info.startWallMs = ManualClock::Epoch;
    info.startTimeMs = ManualClock::Epoch;
    return info;
}

// Writes one session to a real file and compares what the reader returns, field by field. It mixes
// all the row shapes that are easy to lose: a negative value, a gap, a closing sample, and events
// with and without an old value.
TEST(RecordCsv, ARecordingReadsBackAsItWasWritten)
{
    ManualClock time;
    Recorder recorder(64, 64, time.clock());
    recorder.beginSession(someSession());
    Sample hot = sampleAt(0, SampleStatus::Ok, 1000);
    // Values are kept as unsigned 16-bit words, so -12 is stored as its two's complement, 65524.
    // Comparing the whole array further down shows that the sign survives the trip through text.
    hot.values[index(S::Temperature_Deg)] = static_cast<std::uint16_t>(-12);
    recorder.append(hot);
    // addEvent() takes no time of its own but stamps the event from the recorder's clock, so the
    // clock has to be moved before the call. Samples bring their time with them.
    time.ms = 150;
    recorder.addEvent(EventKind::Write, 40002, 50, 80);
    recorder.append(sampleAt(200, SampleStatus::Gap));
    time.ms = 250;
    // The text has a comma, quotes and a line break. The first two come back unchanged, but the
    // line break comes back as a space, because a recording keeps each row on one line.
    recorder.addEvent(EventKind::Save, 0, {}, 0, "Ошибка, \"сохранение\"\nне прошло");
    recorder.append(sampleAt(400, SampleStatus::Ok, 7));
    recorder.append(sampleAt(500, SampleStatus::Closed));

    TempDir dir;
    const std::string path = (dir.path() / "r.csv").string();
    std::string error;
    // Sample and event times are counted from Epoch, far above zero, so the range from 0 to
    // INT64_MAX takes in the whole recording.
    ASSERT_TRUE(writeRecording(path, recorder, 0, INT64_MAX, error)) << error;

    const ReadResult read = readRecordingFile(path);
    ASSERT_EQ(read.refusal, Refusal::None) << describe(read);
    const Loaded &got = read.recording;
    // Refusal::None only says that the file is a recording. A row that cannot be read is reported
    // apart from that, in badLine, with the rows before it kept, so both must be checked before
    // the contents mean anything.
    EXPECT_FALSE(got.badLine) << describe(read);
    EXPECT_TRUE(got.missingColumns.empty());
    EXPECT_EQ(got.info.port, "/dev/serial/by-id/usb-FTDI,port 0");
    EXPECT_EQ(got.info.device, "VEXO \"UV\" 1000");
    EXPECT_EQ(got.info.baudrate, 115200);
    EXPECT_EQ(got.info.parity, 'E');
    EXPECT_EQ(got.info.stopBits, 2);
    EXPECT_EQ(got.info.address, 100);
    EXPECT_EQ(got.info.name, "Реактор 1, лампа 3");

    // The gap and the closing sample are rows like the others and count here: 0, 200, 400 and 500
    // ms make four.
    ASSERT_EQ(got.samples.size(), 4u);
    EXPECT_EQ(got.samples[0].values, hot.values);
    EXPECT_EQ(got.samples[1].status, SampleStatus::Gap);
    EXPECT_EQ(got.samples[2].values, sampleAt(400, SampleStatus::Ok, 7).values);
    EXPECT_EQ(got.samples[3].status, SampleStatus::Closed);
    const std::array<std::int64_t, 4> times{0, 200, 400, 500};
    for (std::size_t i = 0; i < got.samples.size(); ++i)
        EXPECT_EQ(got.samples[i].timeMs, ManualClock::Epoch + times[i]);

    ASSERT_EQ(got.events.size(), 2u);
    EXPECT_EQ(got.events[0].kind, EventKind::Write);
    EXPECT_EQ(got.events[0].code, 40002);
    EXPECT_EQ(got.events[0].oldValue, 50);
    EXPECT_EQ(got.events[0].newValue, 80);
    EXPECT_EQ(got.events[0].timeMs, ManualClock::Epoch + 150);
    EXPECT_EQ(got.events[1].kind, EventKind::Save);
    // A value that was never given must come back as empty and not as 0, or a reader could not
    // tell "no old value" from "the old value was 0".
    EXPECT_FALSE(got.events[1].oldValue);
    EXPECT_EQ(got.events[1].text, "Ошибка, \"сохранение\" не прошло");
}

TEST(RecordCsv, ARangeHoldsOnlyItsSamplesAndEvents)
{
    ManualClock time;
    Recorder recorder(64, 64, time.clock());
    recorder.beginSession(someSession());
    for (int i = 0; i < 10; ++i) {
        // Puts each event 50 ms after its sample, so samples fall on 0, 100, ... 900 and events on
        // 50, 150, ... 950. No event can then sit on a limit of the range.
        time.ms = i * 100 + 50;
        recorder.append(sampleAt(i * 100, SampleStatus::Ok, static_cast<std::uint16_t>(i)));
        recorder.addEvent(EventKind::Note, static_cast<std::uint16_t>(i));
    }
    TempDir dir;
    const std::string path = (dir.path() / "range.csv").string();
    std::string error;
    ASSERT_TRUE(
        writeRecording(path, recorder, ManualClock::Epoch + 300, ManualClock::Epoch + 600, error));
    const Loaded got = readRecordingFile(path).recording;
    // Both ends of the range belong to it: 300, 400, 500 and 600 are written. With an open end
    // there would be three.
    ASSERT_EQ(got.samples.size(), 4u);
    EXPECT_EQ(got.samples.front().values[0], 3);
    EXPECT_EQ(got.samples.front().timeMs, ManualClock::Epoch + 300);
    ASSERT_EQ(got.events.size(), 3u); // 350, 450, 550
    EXPECT_EQ(got.events.front().code, 3);
}

TEST(RecordCsv, FieldsSurviveQuotingAndSplitting)
{
    // The comma at the end is deliberate: it opens a fifth field that is empty, and the splitter
    // must return it instead of dropping it.
    const std::string line = field("a,b") + "," + field("say \"hi\"") + "," + field(" pad ") + "," +
                             field("plain") + ",";
    const auto fields = splitRow(line);
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, (std::vector<std::string>{"a,b", "say \"hi\"", " pad ", "plain", ""}));
    // The three malformed shapes give no result at all rather than a best guess: a quote never
    // closed, text after a closing quote, and a quote inside a field that did not begin with one.
    EXPECT_FALSE(splitRow("\"open"));
    EXPECT_FALSE(splitRow("\"closed\"tail"));
    EXPECT_FALSE(splitRow("in\"side"));

    // The reader's splitter, used line after line: every field of a line with several unquoted
    // fields stays whole however many come after it, and a longer line after a shorter one is
    // split as well as the first.
    RowFields row;
    // The second text ends in "g" followed by 200 quotes. As that field did not open with a quote,
    // the line is malformed; with the 200 characters cut off it is a good line of five fields.
    for (const std::string &text :
         {std::string("x"), field("a\"b") + "," + field("c\"\"d") + ",," + field("e,\"f\"") + ",g" +
                                std::string(200, '"')}) {
        if (text.back() == '"') {
            // The split fails only at the last field, after four good ones. The split that follows
            // on the same object must still count five, not add to what the failed one found.
            EXPECT_FALSE(row.split(text)) << text;
            // The fields are views into the line: it must outlive them.
            const std::string closed = text.substr(0, text.size() - 200);
            ASSERT_TRUE(row.split(closed));
            ASSERT_EQ(row.size(), 5u);
            EXPECT_EQ(row[0], "a\"b");
            EXPECT_EQ(row[1], "c\"\"d");
            EXPECT_EQ(row[2], "");
            EXPECT_EQ(row[3], "e,\"f\"");
            EXPECT_EQ(row[4], "g");
            // Asking for a field beyond the last is allowed and gives empty text, so a short row
            // can be asked for its missing cells.
            EXPECT_EQ(row[5], "") << "past the end";
        } else {
            ASSERT_TRUE(row.split(text));
            EXPECT_EQ(row.size(), 1u);
        }
    }
}

// The columns of a hand-made file: the three leading ones and two series.
const std::string Head = "VEXO-RECORDING,1\n# port,/dev/ttyUSB0\n"
                         "time_utc,ms,status,ACVoltage_V,Temperature_Deg,event,code,old,new,text\n";
const std::string Row0 = "2026-12-14T04:00:00.000Z,0,ok,230,-5,,,,,\n";
const std::string Row1 = "2026-12-14T04:00:00.100Z,100,ok,231,-4,,,,,\n";

// One text for the reader and what must come of it. A refusal concerns the file as a whole;
// samples and badLine tell how far the rows were read.
struct ReaderCase
{
    const char *name;
    // A std::string and not a C string, since the binary case contains zero bytes that would
    // otherwise end it early.
    std::string text;
    Refusal refusal;
    std::size_t samples;
    std::size_t badLine; // 0: none
    // Left empty, the kind of fault is not compared, only the line it is on.
    std::optional<BadLine::Problem> problem = std::nullopt;
};

TEST(RecordCsv, TheReaderKeepsWhatCameBeforeABadLineAndRefusesWhatIsNoRecording)
{
    const std::vector<ReaderCase> cases{
        {"good", Head + Row0 + Row1, Refusal::None, 2, 0},
        {"windows line ends and a byte order mark",
         "\xEF\xBB\xBFVEXO-RECORDING,1\r\ntime_utc,ms,status,ACVoltage_V\r\n"
         "2026-12-14T04:00:00.000Z,0,ok,230\r\n",
         Refusal::None, 1, 0},
        {"a spreadsheet's extra empty columns",
         "VEXO-RECORDING,1,,\n" + Head.substr(17) +
             "2026-12-14T04:00:00.000Z,0,ok,230,-5,,,,,,,,\n",
         Refusal::None, 1, 0},
        {"blank and comment lines among the rows", Head + Row0 + "\n# note\n" + Row1, Refusal::None,
         2, 0},
        {"last row cut off by a crash", Head + Row0 + Row1 + "2026-12-14T04:00:00.2", Refusal::None,
         2, 6},
        {"value out of range",
         Head + Row0 + "2026-12-14T04:00:00.100Z,100,ok,70000,1,,,,,\n" + Row1, Refusal::None, 1,
         5},
        {"signed value out of range", Head + "2026-12-14T04:00:00.100Z,100,ok,1,-40000,,,,,\n",
         Refusal::None, 0, 4},
        {"a value missing in a good row", Head + "2026-12-14T04:00:00.000Z,0,ok,230\n",
         Refusal::None, 0, 4},
        {"time going back", Head + Row1 + Row0, Refusal::None, 1, 5},
        {"unknown status", Head + "2026-12-14T04:00:00.000Z,0,fine,1,1,,,,,\n", Refusal::None, 0,
         4},
        {"unknown event", Head + Row0 + "2026-12-14T04:00:00.050Z,50,event,,,party,,,,\n",
         Refusal::None, 1, 5},
        {"quote left open", Head + Row0 + "2026-12-14T04:00:00.050Z,50,event,,,note,0,,,\"x\n",
         Refusal::None, 1, 5},
        {"ms leaping to the end of 64 bits",
         Head + Row0 + "2026-12-14T04:00:00.100Z,9223372036854775807,ok,231,-4,,,,,\n",
         Refusal::None, 1, 5, BadLine::Problem::MsRange},
        {"a first row at the start of 64 bits",
         Head + "2026-12-14T04:00:00.000Z,-9223372036854775808,ok,230,-5,,,,,\n" + Row1,
         Refusal::None, 0, 4, BadLine::Problem::MsRange},
        {"ms beyond 64 bits", Head + "2026-12-14T04:00:00.000Z,9223372036854775808,ok,1,1,,,,,\n",
         Refusal::None, 0, 4, BadLine::Problem::Ms},
        {"a line longer than any row",
         Head + Row0 + std::string(MaxLineBytes + 1, '7') + "\n" + Row1, Refusal::None, 1, 5,
         BadLine::Problem::TooLong},
        {"gap rows need no values", Head + "2026-12-14T04:00:00.000Z,0,gap\n", Refusal::None, 1, 0},
        {"empty file", "", Refusal::NotARecording, 0, 0},
        {"some other CSV", "name,value\na,1\n", Refusal::NotARecording, 0, 0},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), Refusal::NotARecording, 0, 0},
        {"a newer version", "VEXO-RECORDING,2\n" + Head.substr(17) + Row0,
         Refusal::UnsupportedVersion, 0, 0},
        {"no column row", "VEXO-RECORDING,1\n# port,x\n", Refusal::NoColumns, 0, 0},
        {"columns without ms", "VEXO-RECORDING,1\ntime_utc,status,ACVoltage_V\n",
         Refusal::NoColumns, 0, 0},
    };
    for (const ReaderCase &c : cases) {
        std::istringstream in(c.text);
        const ReadResult read = readRecording(in);
        EXPECT_EQ(read.refusal, c.refusal) << c.name << ": " << describe(read);
        EXPECT_EQ(read.recording.samples.size(), c.samples) << c.name;
        // Lines are counted from 1, so 0 is free to stand for "no bad line" and one comparison
        // covers both outcomes.
        const std::size_t bad = read.recording.badLine ? read.recording.badLine->line : 0;
        EXPECT_EQ(bad, c.badLine) << c.name << ": " << describe(read);
        // Testing badLine again keeps the dereference valid when the line is missing. That failure
        // has already been reported by the comparison above.
        if (c.problem && read.recording.badLine) {
            EXPECT_EQ(read.recording.badLine->problem, *c.problem) << c.name;
        }
        if (c.refusal != Refusal::None) {
            EXPECT_FALSE(describe(read).empty()) << c.name;
        }
    }
}

// The window names the line, the fault and the field in its own words, and shows the line.
TEST(RecordCsv, ABadLineIsDescribedInPartsWithTheLineItself)
{
    // Kept without its line feed, because the text stored with the bad line is compared with it
    // and does not include the line end.
    const std::string bad = "2026-12-14T04:00:00.100Z,100,fine,1,1,,,,,";
    std::istringstream in(Head + Row0 + bad + "\n" + Row1);
    const ReadResult read = readRecording(in);
    ASSERT_TRUE(read.recording.badLine);
    EXPECT_EQ(read.recording.badLine->line, 5u);
    EXPECT_EQ(read.recording.badLine->problem, BadLine::Problem::Status);
    EXPECT_EQ(read.recording.badLine->field, "fine");
    EXPECT_EQ(read.recording.badLine->text, bad);
    // The sentence is made from the parts checked above: the line number, the problem and the
    // offending field.
    EXPECT_EQ(describe(read), "line 5: unknown status \"fine\"");
}

// Rows are read in blocks: a line that runs over from one block into the next, a CR at the end
// of one and its LF at the start of the next, or a quoted text across the seam, reads as any
// other line. The reader's blocks are 64 KiB; the rows here move across that seam at every
// offset of a long row, and one CR is put exactly on it.
TEST(RecordCsv, RowsAcrossTheReadingBlocksReadWhole)
{
    // Has to equal the reader's own block size. With any other value the test would still pass,
    // but the CR would no longer lie on a seam.
    constexpr std::size_t Block = 64 * 1024;
    std::string rows;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        // Keeps the printed time in step with the ms column. For i = 1234 the seconds are 10 + 12
        // = 22, and 134 without its first digit is "34", giving 22.340, while ms is 12340. Adding
        // 100 before cutting keeps the leading zero of small numbers.
        const std::string time = "2026-12-14T04:00:" + std::to_string(10 + i / 100) + "." +
                                 std::to_string(100 + i % 100).substr(1) + "0Z";
        // The minus sign is written for every row, so each 300th one reads "-0", which must be
        // taken as 0.
        rows += time + "," + std::to_string(i * 10) + ",ok," + std::to_string(i) + ",-" +
                std::to_string(i % 300) + ",,,,,\r\n";
        // Every seventh row is followed by an event at the same ms, so equal times in neighbouring
        // rows must be accepted. The text's length varies from row to row, which shifts the quoted
        // part against the block limit, and its inner quote, comma and quote look like the end of
        // a field.
        if (i % 7 == 0) {
            texts.push_back("«" + std::string(static_cast<std::size_t>(i % 250), 'x') + "\", \"" +
                            std::to_string(i));
            rows += time + "," + std::to_string(i * 10) + ",event,,,note,0,,," +
                    field(texts.back()) + "\r\n";
        }
    }
    // Padding in a comment line moves the last CR before the seam onto it.
    const std::string head = Head + "# pad,";
    // Finds the last CR at or before the final byte of the first block. Each pad character goes in
    // ahead of the rows and moves that CR by one: found at 65500, it needs 35 to reach 65535. If
    // it is there already, the padding is empty.
    const std::size_t cr = (head + "\n" + rows).rfind('\r', Block - 1);
    const std::string text = head + std::string(Block - 1 - cr, 'p') + "\n" + rows;
    // Checks the construction itself, so that a change to the rows or to Head cannot quietly turn
    // this into a test without a CR on the seam.
    ASSERT_EQ(text[Block - 1], '\r');
    ASSERT_EQ(text[Block], '\n');

    std::istringstream in(text);
    const ReadResult read = readRecording(in);
    ASSERT_FALSE(read.recording.badLine) << describe(read);
    ASSERT_EQ(read.recording.samples.size(), 3000u);
    for (std::size_t i = 0; i < 3000; ++i) {
        const Sample &s = read.recording.samples[i];
        ASSERT_EQ(s.values[index(S::ACVoltage_V)], i) << i;
        // The stored word is unsigned, so it is turned back into a signed one before it is
        // compared with a negative number.
        ASSERT_EQ(static_cast<std::int16_t>(s.values[index(S::Temperature_Deg)]),
                  -static_cast<int>(i % 300))
            << i;
        ASSERT_EQ(s.timeMs - read.recording.samples[0].timeMs, static_cast<std::int64_t>(i) * 10);
    }
    // The sizes must agree before the loop below uses the same index in both lists.
    ASSERT_EQ(read.recording.events.size(), texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
        EXPECT_EQ(read.recording.events[k].text, texts[k]) << k;
}

// A long file reports how far it got, and stops when told to, keeping what it read.
TEST(RecordCsv, TheReaderReportsProgressAndStopsWhenAsked)
{
    std::string text = Head;
    // About 45 bytes a row makes some 450 KB, several reading blocks, so there is room for more
    // than one report and for stopping well before the end. Only ms advances; the printed time
    // stays the same and is accepted.
    for (int i = 0; i < 10'000; ++i)
        text += "2026-12-14T04:00:00.000Z," + std::to_string(i) + ",ok,230,-5,,,,,\n";
    std::vector<std::uint64_t> reported;
    std::istringstream all(text);
    const ReadResult whole = readRecording(all, [&](std::uint64_t bytes) {
        reported.push_back(bytes);
        return true;
    });
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.recording.samples.size(), 10'000u);
    ASSERT_GE(reported.size(), 2u);
    // The count may stand still between two reports but must not go back, and the last one must
    // not exceed the size of the text.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_LE(reported.back(), text.size());

    std::istringstream cut(text);
    const ReadResult stopped = readRecording(cut, [](std::uint64_t) { return false; });
    EXPECT_TRUE(stopped.cancelled);
    // Stopping on request is an outcome of its own: the file is not refused, and the rows read
    // before the first report are returned.
    EXPECT_EQ(stopped.refusal, Refusal::None);
    EXPECT_GT(stopped.recording.samples.size(), 0u);
    EXPECT_LT(stopped.recording.samples.size(), 10'000u);
}

// Saving over an earlier recording: a disk that fills up half-way, a .part left by a cut-off save
// or a link planted under that name leave the earlier file whole and nothing else written.
TEST(RecordCsv, SavingOverAFileNeverLeavesItHalfWritten)
{
    ManualClock time;
    // Room for 512 samples, so all 400 are still held when the file is written and can be counted
    // at the end.
    Recorder recorder(512, 8, time.clock());
    recorder.beginSession(someSession());
    for (int i = 0; i < 400; ++i)
        recorder.append(sampleAt(i * 100, SampleStatus::Ok, 7));
    TempDir dir;
    const std::string path = (dir.path() / "r.csv").string();
    const std::string victim = (dir.path() / "victim").string();
    const auto contents = [](const std::string &p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the save begins.
    std::ofstream(path) << "the earlier recording";
    std::ofstream(victim) << "someone else's";

    std::string error;
    {
        // The limit of 4096 bytes is far too small for 400 rows, so the write breaks off midway.
        // The inner block ends the limit before the checks and the later saves, which need to
        // write freely.
        const Project2::Test::FileSizeLimit full(4096);
        EXPECT_FALSE(writeRecording(path, recorder, INT64_MIN, INT64_MAX, error));
    }
    EXPECT_NE(error.find("r.csv"), std::string::npos) << error;
    EXPECT_EQ(contents(path), "the earlier recording");
    // A .part file that the failed save made itself is removed again. Left behind, it would block
    // the next save, as the loop below shows.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // A plain file and a symbolic link under the .part name must both be refused. Following the
    // link would write the recording into the victim file.
    for (const bool asLink : {false, true}) {
        if (asLink)
            std::filesystem::create_symlink(victim, path + ".part");
        else
            std::ofstream(path + ".part") << "half";
        // Without this the second turn could pass on the message left by the first.
        error.clear();
        EXPECT_FALSE(writeRecording(path, recorder, INT64_MIN, INT64_MAX, error));
        EXPECT_NE(error.find("r.csv.part is in the way"), std::string::npos) << error;
        EXPECT_EQ(contents(path), "the earlier recording");
        EXPECT_EQ(contents(victim), "someone else's");
        // Removes the link itself and not the file it points to. The name has to be free again for
        // the final save to succeed.
        std::filesystem::remove(path + ".part");
    }
    ASSERT_TRUE(writeRecording(path, recorder, INT64_MIN, INT64_MAX, error)) << error;
    EXPECT_EQ(readRecordingFile(path).recording.samples.size(), 400u);
}

// Connected, but no pass yet: the whole recording is its events, timed from the first of them.
TEST(RecordCsv, ARecordingOfEventsAloneCountsFromItsFirstEvent)
{
    ManualClock time;
    Recorder recorder(8, 8, time.clock());
    recorder.beginSession(someSession());
    time.ms = 300;
    recorder.addEvent(EventKind::Connected, 0, {}, {}, "/dev/ttyUSB0");
    time.ms = 450;
    recorder.addEvent(EventKind::LinkLost);
    TempDir dir;
    const std::string path = (dir.path() / "e.csv").string();
    std::string error;
    ASSERT_TRUE(writeRecording(path, recorder, INT64_MIN, INT64_MAX, error)) << error;
    const ReadResult read = readRecordingFile(path);
    ASSERT_FALSE(read.recording.badLine) << describe(read);
    ASSERT_EQ(read.recording.events.size(), 2u);
    // With no sample to count from, the events must keep their distance: 450 - 300 = 150 ms.
    EXPECT_EQ(read.recording.events[1].timeMs - read.recording.events[0].timeMs, 150);
    EXPECT_EQ(read.recording.events[0].wallMs, ManualClock::Epoch + 300);
}

// The head once, then the same row for ever.
class EndlessRows : public std::streambuf
{
public:
    EndlessRows(std::string head, std::string row)
        : mHead(std::move(head))
        , mRow(std::move(row))
    {
        // The read area points into the member string, not the constructor's parameter, which has
        // been moved from and soon ends.
        setg(mHead.data(), mHead.data(), mHead.data() + mHead.size());
    }

protected:
    // Called by the stream whenever the read area is used up: first after the head, then after
    // every row. It rewinds to the start of the row and never reports an end of file, so only the
    // reader can stop. The row must not be empty, as its first character is returned.
    int_type underflow() override
    {
        setg(mRow.data(), mRow.data(), mRow.data() + mRow.size());
        // to_int_type keeps a character with its high bit set from being mistaken for the
        // end-of-file value.
        return traits_type::to_int_type(mRow[0]);
    }

private:
    std::string mHead;
    std::string mRow;
};

// A device that never ends a line (or a huge file with none) is refused after one line's worth, not
// read until memory runs out.
TEST(RecordCsv, AnEndlessFileIsRefusedAtItsFirstLine)
{
    // This device delivers zero bytes without end and never a line feed, so the call returns only
    // if the reader limits the length of a line.
    const ReadResult read = readRecordingFile("/dev/zero");
    EXPECT_EQ(read.refusal, Refusal::NotARecording);
    EXPECT_NE(describe(read).find("longer than"), std::string::npos) << describe(read);

    // Endless short rows: the progress callback is asked as the bytes come and stops it.
    EndlessRows endless(Head, Row0);
    std::istream in(&endless);
    int asked = 0;
    // The first two calls answer true and the third false, so the reader has to go on asking after
    // it was once told to continue.
    const ReadResult stopped = readRecording(in, [&](std::uint64_t) { return ++asked < 3; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_GT(stopped.recording.samples.size(), 0u);
}

// Text cells that a spreadsheet would run are written as text, and read back as they were;
// numbers stay numbers.
TEST(RecordCsv, FormulaLikeTextIsGuardedAndReadBackExactly)
{
    // The first five begin with a character that starts a formula. The next four already begin
    // with an apostrophe, the guard's own mark, and must not lose it when the guard is taken off.
    // The last three cover ordinary text, a lone minus, and an equals sign that is not in front.
    const std::vector<std::string> texts{"=HYPERLINK(\"http://x.invalid\",\"x\")",
                                         "+1",
                                         "-1",
                                         "@SUM(A1)",
                                         "\tx",
                                         "'=1",
                                         "''-2",
                                         "'plain",
                                         "'",
                                         "plain",
                                         "-",
                                         "a=b"};
    for (const std::string &text : texts) {
        const std::string written = field(text);
        const auto back = splitRow(written);
        ASSERT_TRUE(back && back->size() == 1) << text;
        EXPECT_EQ(unguardText((*back)[0]), text) << text;
        // Looks at the cell after splitting, since that is what a spreadsheet evaluates. In the
        // raw text an opening quote could hide a formula character behind it.
        const char first = (*back)[0].empty() ? '\0' : (*back)[0][0];
        EXPECT_TRUE(first != '=' && first != '+' && first != '-' && first != '@' && first != '\t')
            << text << " written as " << written;
    }

    ManualClock time;
    Recorder recorder(8, 8, time.clock());
    SessionInfo info = someSession();
    // A header value needs the same guard as an event's text, and this one has an apostrophe and
    // spaces of its own to keep.
    info.device = "=cmd|' /C calc'!A0";
    recorder.beginSession(info);
    Sample cold = sampleAt(0, SampleStatus::Ok, 1);
    cold.values[index(S::Temperature_Deg)] = static_cast<std::uint16_t>(-15);
    recorder.append(cold);
    recorder.addEvent(EventKind::Note, 0, {}, {}, "-5 °C at the lamp");
    TempDir dir;
    const std::string path = (dir.path() / "f.csv").string();
    std::string error;
    ASSERT_TRUE(writeRecording(path, recorder, INT64_MIN, INT64_MAX, error)) << error;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("# device,'=cmd"), std::string::npos) << text;
    EXPECT_NE(text.find(",'-5 °C at the lamp"), std::string::npos) << text;
    // The guard is for text only. An apostrophe before -15 would turn a measured value into text
    // and spoil it for calculations.
    EXPECT_NE(text.find(",-15,"), std::string::npos) << "a number stays a number: " << text;

    const ReadResult read = readRecordingFile(path);
    ASSERT_EQ(read.recording.events.size(), 1u);
    EXPECT_EQ(read.recording.events[0].text, "-5 °C at the lamp");
    EXPECT_EQ(read.recording.info.device, info.device);
}

TEST(RecordCsv, ColumnsAreFoundByNameAndMissingOnesAreSaid)
{
    // The columns are in another order than the writer's, with one the reader does not know.
    // Taking cells by position would read "ok" as the time.
    std::istringstream in("VEXO-RECORDING,1\nstatus,Temperature_Deg,ms,time_utc,Extra\n"
                          "ok,-7,0,2026-12-14T04:00:00.000Z,whatever\n");
    const ReadResult read = readRecording(in);
    ASSERT_EQ(read.recording.samples.size(), 1u);
    EXPECT_EQ(
        static_cast<std::int16_t>(read.recording.samples[0].values[index(S::Temperature_Deg)]), -7);
    // Temperature_Deg is the one series present, so all the others are listed as missing. The
    // unknown column Extra is passed over and does not change the count.
    EXPECT_EQ(read.recording.missingColumns.size(), SeriesCount - 1);
}

} // namespace
} // namespace Project2::Record::Csv
