// Copyright (C) 2026 UV VEXO Control developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vexo-report: the visit report as a PDF (or its summary as CSV) from the line or from a visit's
// recordings and settings files. `vexo-cli report` hands over to it, so that vexo-cli itself
// links no Qt; it needs no display.
#include "BuildConfig.h"
#include "backup/SettingsFileReader.h"
#include "cli/ExitStatus.h"
#include "cli/Interrupt.h"
#include "cli/LineConnection.h"
#include "cli/PrintableText.h"
#include "model/LineCodes.h"
#include "report/LineReading.h"
#include "report/ReactorSummary.h"
#include "report/RecordingReading.h"
#include "report/ReportDocument.h"
#include "report/ReportGathering.h"
#include "report/ReportSettings.h"

#include <QGuiApplication>
#include <QTranslator>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

using namespace Project2;
using namespace Project2::Cli;

namespace {

// Filled by parse() and only read afterwards. An empty recordings list is what makes main() read
// the line instead of files, and an absent optional means the option was not given.
struct Options
{
    LineOptions line;
    // With --csv a single dash stands for standard output. parse() refuses a command line that
    // leaves this empty.
    std::string out;
    bool bus = false;
    std::optional<std::string> addresses;
    std::vector<std::string> recordings;
    std::optional<std::string> before, after;
    bool csv = false;
    bool summaryOnly = false;
    std::optional<std::string> language;
    // Keyed by ballast address, so a second --name for the same address replaces the first. main()
    // looks names up after the gathering, and a name for an address that is not in the report has
    // no effect.
    std::map<int, std::string> names;
    Report::VisitInfo visit;
};

std::string usage()
{
    return "usage: vexo-report [--port PATH] [line options] [--bus | --addresses LIST]\n"
           "                   [--recording FILE]... [--before FILE] [--after FILE] [--csv]\n"
           "                   [--summary-only] [--lamp-life HOURS] [--name ADDRESS=NAME]...\n"
           "                   [--company T] [--engineer T] [--site T] [--reactor T] [--remark T]\n"
           "                   [--lang ru|en] OUT\n"
           "       vexo-report --help | --version\n"
           "line options: --port PATH|ADDRESS, --baud N, --parity " +
           parityChoicesText() +
           ", --stop-bits 1|2,\n"
           "              --address N, --timeout MS (as for vexo-cli)\n";
}

// Options are taken out of args first, then the output name, and whatever is left after that is an
// error, so the order of the steps matters. Returns an empty text on success, otherwise the
// message main() prints above the usage; o may then be only partly filled.
std::string parse(Arguments &args, Options &o)
{
    if (std::string error = TakeLineOptions(args, o.line); !error.empty())
        return error;
    // The remembered details come first so that the options below replace just the fields that
    // were given.
    o.visit = Report::rememberedVisit();
    o.bus = args.flag("--bus");
    o.addresses = args.option("--addresses");
    // Each round takes one occurrence out of the arguments, which is what ends the loop.
    while (auto file = args.option("--recording"))
        o.recordings.push_back(*file);
    o.before = args.option("--before");
    o.after = args.option("--after");
    o.csv = args.flag("--csv");
    o.summaryOnly = args.flag("--summary-only");
    o.language = args.option("--lang");
    if (o.language && *o.language != "ru" && *o.language != "en")
        return "--lang must be ru or en";
    if (auto hours = args.option("--lamp-life")) {
        const auto value = ParseInteger(*hours, 0, 65535);
        if (!value)
            return "--lamp-life must be 0..65535 hours";
        o.visit.lampLifeHours = static_cast<int>(*value);
    }
    // Pairs each option with a pointer to the member it fills, so one loop serves them all. An
    // option that is absent leaves the remembered text as it is.
    const std::pair<const char *, std::string Report::VisitInfo::*> fields[] = {
        {"--company", &Report::VisitInfo::company}, {"--engineer", &Report::VisitInfo::engineer},
        {"--site", &Report::VisitInfo::site},       {"--reactor", &Report::VisitInfo::reactor},
        {"--remark", &Report::VisitInfo::remark},
    };
    for (const auto &[name, member] : fields)
        if (auto text = args.option(name))
            o.visit.*member = *text;
    while (auto name = args.option("--name")) {
        const auto equals = name->find('=');
        // Only the first equals sign splits: "3=Left=top" names address 3 "Left=top". Without a
        // sign find() gives npos and substr() takes the whole word, so "3" alone parses as an
        // address; that is why npos is tested as well below.
        const auto address = ParseInteger(name->substr(0, equals), 1, 247);
        if (equals == std::string::npos || !address)
            return "--name must be ADDRESS=NAME";
        o.names[static_cast<int>(*address)] = name->substr(equals + 1);
    }
    // One word is taken as the output file; a second one stays in args and is caught by
    // leftOver().
    if (auto out = args.positional())
        o.out = *out;
    if (const std::string left = args.leftOver(); !left.empty())
        return left;
    if (o.out.empty())
        return "the output file is missing";
    // The list is parsed here only to judge it. lineAddresses() parses the same text again and
    // relies on it giving at least one address.
    if (o.addresses && Report::parseAddressList(*o.addresses).empty())
        return "--addresses must be a list such as 1-12 or 1,3,7-9";
    if (o.recordings.empty() && o.line.port.empty())
        return "--port PATH is needed (or --recording FILE)";
    if (!o.recordings.empty() && (o.bus || o.addresses))
        return "--recording reports a visit's files, --bus and --addresses the line: not both";
    // fromFiles() passes one before and one after file for the whole set of recordings, so with
    // several there would be no telling which ballast they belong to.
    if (o.recordings.size() > 1 && (o.before || o.after))
        return "--before and --after go with one recording only";
    return {};
}

// No path gives an empty result and leaves exit alone; a file that cannot be used sets exit to
// ExitFile. The two cases cannot be told apart by the returned value, so callers must test exit.
// Success never resets exit, which lets two calls share one variable.
std::optional<Backup::SettingsFile> loadSettings(const std::optional<std::string> &path, int &exit)
{
    if (!path)
        return {};
    const Backup::ReadResult read = Backup::LoadSettingsFile(*path);
    if (!read) {
        std::cerr << "vexo-report: " << *path << ": " << Backup::DescribeProblem(*read.problem)
                  << "\n";
        exit = ExitFile;
    }
    return read.file;
}

// A visit's recordings (and for one of them the settings files chosen as before and after), read
// side by side; what is said of them comes in the order they were given.
int fromFiles(const Options &o, Report::Report &report, std::stop_token stop)
{
    int exit = ExitOk;
    const auto before = loadSettings(o.before, exit);
    const auto after = loadSettings(o.after, exit);
    // Tested after both loads, so two bad files are both named in one run.
    if (exit != ExitOk)
        return exit;
    // A null pointer stands for a settings file that was not given. The pointers refer to the two
    // locals above, which outlive the call.
    Report::RecordingsRead read = Report::readRecordings(o.recordings, before ? &*before : nullptr,
                                                         after ? &*after : nullptr, stop);
    // Comes before the files are looked at, so an interrupted reading is not judged by its partial
    // results.
    if (read.stopped)
        return ExitInterrupted;
    for (Report::RecordingFile &file : read.files) {
        // One refused file ends the run: main() returns on any status but ExitOk, so ballasts
        // already added are dropped with the report and no output is written.
        if (file.refusal != Record::Csv::Refusal::None) {
            std::cerr << "vexo-report: " << file.path << ": " << file.problem << "\n";
            return ExitFile;
        }
        // A bad line, unlike a refused file, is only a warning: the ballast is still added and the
        // status stays ExitOk.
        if (file.badLine)
            std::cerr << "vexo-report: " << file.path << ": line " << file.badLine->line << ": "
                      << file.badLine->what << "; the report holds the rows before it\n";
        report.ballasts.push_back(std::move(file.ballast));
    }
    return ExitOk;
}

// An explicit list wins over the sweep, and without either the one address of the line options is
// used. exit changes only when a sweep is stopped or finds nothing, and the caller must test it
// before using the list.
std::vector<int> lineAddresses(const Options &o, LineConnection &connection, std::stop_token stop,
                               int &exit)
{
    if (o.addresses)
        return Report::parseAddressList(*o.addresses);
    if (!o.bus)
        return {o.line.address};
    const auto swept = Report::sweepLine(connection.link(), o.line.line(),
                                         ModbusClient::IsNetworkPort(o.line.port),
                                         connection.link().ConnectionTimeout, stop);
    // The stop is tested first: an interrupted sweep may have found no address yet, and that must
    // not be reported as a line where nobody answers.
    if (swept.stopped)
        exit = ExitInterrupted;
    else if (!swept.error.empty() || swept.addresses.empty()) {
        std::cerr << "vexo-report: no ballast answers at " << DescribeLine(o.line) << "\n";
        exit = ExitLine;
    }
    return swept.addresses;
}

// Opens the line, settles which addresses to ask, reads them all and only then builds the report
// entries. Each step that fails returns its own status, and report is touched only in the last
// loop.
int fromLine(const Options &o, Report::Report &report, std::stop_token stop)
{
    LineConnection connection(o.line);
    if (const LineOpenResult opened = connection.open(); !opened) {
        std::cerr << "vexo-report: " << opened.detail << "\n";
        return ExitLine;
    }
    int exit = ExitOk;
    const std::vector<int> addresses = lineAddresses(o, connection, stop, exit);
    if (exit != ExitOk)
        return exit;
    const Report::LineRead read = Report::readBallasts(connection.link(), addresses, stop);
    if (read.stopped)
        return ExitInterrupted;
    if (!read.error.empty()) {
        std::cerr << "vexo-report: " << read.error << "\n";
        return ExitLine;
    }
    int exitStatus = ExitOk;
    const auto before = o.bus ? std::nullopt : loadSettings(o.before, exitStatus);
    if (exitStatus != ExitOk)
        return exitStatus;
    for (const BallastSnapshot &snapshot : read.ballasts) {
        Report::BallastReport b = Report::fromSnapshot(snapshot, o.line.line());
        // The rows are built again from the settings just read, this time with the before file
        // beside them. With --addresses the same file is set against each ballast read.
        if (before)
            b.settings = Report::settingRows(Report::settingsOf(snapshot), {}, &*before, nullptr);
        // A ballast that does not answer is named on standard error but still added to the report,
        // and the status stays ExitOk: one silent address does not cost the user the other
        // ballasts.
        if (!b.end)
            std::cerr << "vexo-report: address " << snapshot.slave << " does not answer\n";
        report.ballasts.push_back(std::move(b));
    }
    return ExitOk;
}

// Returns false when the output could not be opened or written in full. A stream keeps its failed
// state through later calls, so the one test at the end covers a failed open as well as a failed
// write.
bool writeCsv(const Report::Report &report, const std::string &out)
{
    const std::string csv = Report::summaryCsv(report);
    if (out == "-") {
        // Flushed before the test, since a write error may show only when the buffer goes out.
        std::cout << csv << std::flush;
        return bool(std::cout);
    }
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << csv;
    // Closing writes out what is still buffered, so a full disk may show only here; the state is
    // therefore tested after it.
    file.close();
    return bool(file);
}

// Qt looks for the user's runtime folder while it starts and warns on standard error when there
// is none (a cron job, a service, `su`): a report run from a script would print a warning that is
// none of its user's business. The report keeps nothing there, so without one it gets a private
// folder of its own (made 0700, as Qt asks) for as long as it runs.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder()
    {
        // A folder the user already has is left in use; mPath stays empty and the destructor then
        // removes nothing.
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        std::error_code error;
        // The overload with an error code does not throw; when no temporary folder is found, /tmp
        // is used.
        const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
        std::string path =
            ((error ? std::filesystem::path("/tmp") : temp) / "vexo-report-XXXXXX").string();
        // mkdtemp() creates the folder and overwrites the six X in path itself, so path names the
        // real folder only after the call. If it fails, the variable stays unset and the run goes
        // on without a private folder.
        if (::mkdtemp(path.data()) && ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1) == 0)
            mPath = path;
    }
    ~PrivateRuntimeFolder()
    {
        // The error is collected and ignored, because an exception must not leave a destructor.
        std::error_code error;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, error);
    }
    // A copy would remove the folder while the other object still counts on it.
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

private:
    std::string mPath;
};

// Only "en" loads a translation; any other code, or a file that fails to load, leaves the texts as
// the source has them. The application keeps just a pointer to the translator, so the caller owns
// it and must keep it alive.
void installLanguage(QGuiApplication &app, const Options &o, QTranslator &translator)
{
    const QString code =
        o.language ? QString::fromStdString(*o.language) : Report::rememberedLanguageCode();
    if (code == QLatin1String("en") &&
        translator.load(QStringLiteral(":/report-i18n/vexo-control_en.qm")))
        app.installTranslator(&translator);
}

} // namespace

// Answers --help and --version before Qt is started, then sets up Qt, parses the words, gathers
// the ballasts from the line or from files, and writes one output. Any step that fails ends the
// run with its own status, and nothing is written unless the gathering succeeded.
int main(int argc, char **argv)
{
    Interrupt interrupt;
    Arguments args({argv + 1, argv + argc});
    if (args.flag("--help")) {
        std::cout << usage();
        return ExitOk;
    }
    if (args.flag("--version")) {
        std::cout << "vexo-report " << BuildConfig::Version << "\n";
        return ExitOk;
    }
    // A report is never shown on a screen: it is made without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must stand before the application, which looks for the folder as it starts. Locals are
    // destroyed in reverse order, so the folder also outlasts the application.
    const PrivateRuntimeFolder runtimeFolder;
    // Qt is given the program's name alone: the report's words are no options of Qt's.
    int qtArgc = 1;
    // The application keeps a reference to qtArgc, so it has to be a variable that lives as long
    // as app, not a constant.
    QGuiApplication app(qtArgc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vexo-control"));
    QCoreApplication::setApplicationName(QStringLiteral("vexo-control"));

    Options o;
    if (const std::string error = parse(args, o); !error.empty()) {
        std::cerr << "vexo-report: " << error << "\n" << usage();
        return ExitUsage;
    }
    // Declared after app and so destroyed before it, while the application it is installed in
    // still exists.
    QTranslator translator;
    installLanguage(app, o, translator);

    Report::Report report;
    report.visit = o.visit;
    report.visit.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const int gathered = o.recordings.empty() ? fromLine(o, report, interrupt.token())
                                              : fromFiles(o, report, interrupt.token());
    if (gathered != ExitOk)
        return gathered;
    // Names are put in once the ballasts are known, whichever source they came from; a ballast
    // without a --name keeps the one it has.
    for (Report::BallastReport &b : report.ballasts)
        if (const auto name = o.names.find(b.address); name != o.names.end())
            b.name = name->second;
    // What was asked for counts as well as what was found: --bus that finds a single ballast still
    // sets this, one recording does not, and two recordings do.
    report.reactor = o.bus || o.addresses || report.ballasts.size() > 1;
    report.summaryOnly = o.summaryOnly;

    if (o.csv) {
        if (!writeCsv(report, o.out)) {
            std::cerr << "vexo-report: " << o.out << ": cannot be written\n";
            return ExitFile;
        }
        return ExitOk;
    }
    // The callback is asked during the writing and returns false once Ctrl-C was pressed. A
    // cancelled report therefore comes back as an error text, and the status below is chosen by
    // whether an interrupt was requested.
    const QString error = Report::writeReportPdf(report, QString::fromStdString(o.out),
                                                 [&](int, int) { return !interrupt.requested(); });
    if (!error.isEmpty()) {
        std::cerr << "vexo-report: " << error.toStdString() << "\n";
        return interrupt.requested() ? interrupt.exitStatus() : ExitFile;
    }
    // Goes to standard error, as the other messages about the run do.
    std::cerr << "vexo-report: " << o.out << ": " << BallastCount(report.ballasts.size()) << "\n";
    return ExitOk;
}
