#include "cli/CliRun.h"

#include "core/BatchProgress.h"
#include "core/StringTable.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "platform/Terminal.h"
#include "platform/TerminationSignals.h"
#include "request/PrepareRun.h"

#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace tarvix {
namespace {

// How far a run of several files got, for the line a terminating signal
// leaves: read by the signal handler, so atomics and nothing else.
std::atomic<bool> gRunShown{false};
std::atomic<int> gRunConverted{0}, gRunFailed{0}, gRunTotal{0};

// "2,000" into out; the characters written. Async-signal-safe.
size_t Grouped(int value, char* out) {
    char digits[16];
    size_t n = 0;
    unsigned v = unsigned(value < 0 ? 0 : value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    size_t w = 0;
    for (size_t i = n; i-- > 0;) {
        out[w++] = digits[i];
        if (i > 0 && i % 3 == 0) out[w++] = ',';
    }
    return w;
}

// "Stopped: 552 of 2,000 converted, 0 failed" on standard error, after the
// progress line is erased, when a signal ends a run of several files.
void SayHowFarOnSignal() {
    if (!gRunShown.load()) return;
    EraseStatusLineFromSignal();
    char line[128];
    size_t w = 0;
    auto put = [&](const char* text) {
        while (*text)
            line[w++] = *text++;
    };
    put("Stopped: ");
    w += Grouped(gRunConverted.load(), line + w);
    put(" of ");
    w += Grouped(gRunTotal.load(), line + w);
    put(" converted, ");
    w += Grouped(gRunFailed.load(), line + w);
    put(" failed\n");
    (void)!::write(STDERR_FILENO, line, w);
}

// A JSON string: quotes, backslashes and controls escaped.
QString Json(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString JsonOrNull(const QString& text) {
    return text.isEmpty() ? QStringLiteral("null") : Json(text);
}

// One line of the report for a file.
QString ReportLine(const FileReport& r) {
    static const char* const statuses[] = {"converted", "skipped", "failed"};
    const bool converted = r.status == FileReport::Status::Converted;
    QStringList outputs;
    for (const QString& output : r.outputs)
        outputs << Json(output);
    return QStringLiteral("{\"input\":%1,\"output\":%2,\"status\":\"%3\",\"reason\":%4,"
                          "\"width\":%5,\"height\":%6,\"bytes\":%7,\"milliseconds\":%8,"
                          "\"outputs\":[%9],\"warning\":%10}")
        .arg(
            Json(r.input),
            JsonOrNull(converted || r.status == FileReport::Status::Skipped ? r.output : QString()),
            QLatin1String(statuses[int(r.status)]), JsonOrNull(converted ? QString() : r.reason))
        .arg(r.width)
        .arg(r.height)
        .arg(r.bytes)
        .arg(r.milliseconds)
        .arg(outputs.join(QLatin1Char(',')), JsonOrNull(r.warning));
}

// What the command line says about each file: in debug mode, the designed lines
// round each conversion on standard output; in every mode, a file that fails is
// named with its reason on standard error.
// Files converted at once report from several threads: each file's lines then
// come out together, as one block, when it is done.
class ConsoleObserver : public BatchObserver {
public:
    // total: the files of the run; a line of progress on the terminal when
    // progressLine, redrawn as files end; reports kept for "--report".
    ConsoleObserver(bool debug, int total, bool progressLine, bool keepReports)
        : debug_(debug), together_(total > 1), total_(total), progressLine_(progressLine),
          keepReports_(keepReports) {
        if (total_ > 1) {
            gRunConverted = 0;
            gRunFailed = 0;
            gRunTotal = total_;
            RunOnTerminationSignals(SayHowFarOnSignal);
            gRunShown = true;
        }
    }
    ~ConsoleObserver() override {
        gRunShown = false;
        if (progressLine_) ClearStatusLine();
    }
    void FileStarted(const QString& input) override {
        if (debug_ && !together_) PrintLine(QStringLiteral("Processing: ") + input);
    }
    void FileFinished(const FileReport& r) override {
        std::lock_guard guard(lock_);
        const bool converted = r.status == FileReport::Status::Converted;
        const bool skipped = r.status == FileReport::Status::Skipped;
        if (debug_) {
            if (together_) PrintLine(QStringLiteral("Processing: ") + r.input);
            if (skipped) {
                PrintLine(QStringLiteral("Kept: ") + r.output);
            } else {
                // Each surface's file, when a texture gives several.
                for (const QString& output :
                     r.outputs.size() > 1 ? r.outputs : QStringList{r.output})
                    PrintLine(QStringLiteral("Saving As: ") + output);
                PrintLine(converted ? QStringLiteral("OK") : QStringLiteral("Not OK"));
            }
        }
        if (!r.warning.isEmpty())
            PrintLine(QStringLiteral("Warning: ") + r.input + QStringLiteral(": ") + r.warning);
        if (!converted && !skipped)
            PrintLine(QStringLiteral("Error: ") + r.input + QStringLiteral(": ") +
                      (r.reason.isEmpty() ? QStringLiteral("conversion failed") : r.reason));
        // The picture itself, when standard output is where it goes.
        if (r.encoded) WriteStream(false, *r.encoded);
        if (keepReports_) reports_.push_back(r);
        gRunConverted += converted ? 1 : 0;
        gRunFailed += converted || skipped ? 0 : 1;
        ++done_;
        failed_ += converted || skipped ? 0 : 1;
        skipped_ += skipped ? 1 : 0;
        if (!progressLine_) return;
        const auto now = std::chrono::steady_clock::now();
        // At most ten redraws a second, and the last file's always.
        if (now - drawn_ < std::chrono::milliseconds(100) && done_ < total_) return;
        drawn_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        ShowStatusLine(RunProgressText(done_, total_, failed_, skipped_, seconds, ErrorColumns()));
    }
    // The report's lines, in the run's order.
    QString Report() {
        std::sort(reports_.begin(), reports_.end(),
                  [](const FileReport& a, const FileReport& b) { return a.index < b.index; });
        QString text;
        for (const FileReport& r : reports_)
            text += ReportLine(r) + QLatin1Char('\n');
        return text;
    }

private:
    const bool debug_;
    const bool together_;
    const int total_;
    const bool progressLine_;
    const bool keepReports_;
    int done_ = 0, failed_ = 0, skipped_ = 0;
    std::vector<FileReport> reports_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point drawn_{};
    std::mutex lock_;
};

// Writes the report where "--report" says: standard output, or a file
// replaced whole. False, with the reason, when it cannot be written.
bool WriteReport(const QString& where, const QString& text, QString* reason) {
    const QByteArray bytes = text.toUtf8();
    if (where == QLatin1String("-")) {
        WriteStream(false, bytes);
        return true;
    }
    QSaveFile file(FromCurrentFolder(where));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *reason = file.errorString();
    return false;
}

// Prints what run preparation says and hands the request to the engine.
class Run {
public:
    Run(const Settings& settings, const RunState& state, bool quiet)
        : s_(settings), st_(state), quiet_(quiet), debug_(state.runMode == RunMode::Debug) {}

    RunOutcome Execute();

private:
    const Settings& s_;
    const RunState& st_;
    const bool quiet_;
    const bool debug_;

    // A text of the table with its arguments, looked up only when it is shown.
    void Progress(const char* group, const char* key, const QString& s1 = QString(),
                  const QString& s2 = QString()) const {
        if (!quiet_)
            PrintLine(
                FormatText(GetText(QString::fromLatin1(group), QString::fromLatin1(key)), s1, s2));
    }
    static void Stopped() {
        PrintLine(GetText(QStringLiteral("Msg"), QStringLiteral("Conversion is not complete")));
    }
};

RunOutcome Run::Execute() {
    Progress("General", "Preparing");
    RunAsked asked;
    asked.front = Front::CommandLine;
    asked.inputs = st_.cliInputs;
    asked.fileList = st_.cliFileList;
    asked.outputFolder = st_.outputFolder;
    asked.conversionType = st_.conversionType;
    if (debug_) asked.echo = [](const QString& line) { PrintLine(line); };
    asked.importing = [this] { Progress("General", "Importing"); };
    const PreparedRun prepared = PrepareRun(asked, s_, st_);
    if (!prepared.problems.empty()) {
        // The designed line, then, when known, one indented line that says
        // what was wrong and what to do.
        const RunProblem& problem = prepared.problems.front();
        PrintLine(QStringLiteral("Error: ") + problem.message);
        if (!problem.detail.isEmpty()) PrintErrorDetail(problem.detail);
        return RunOutcome::Error;
    }
    const ConversionRequest& request = *prepared.request;
    // Found below a folder or in a list but not taken: each named.
    for (const QString& skipped : prepared.skipped)
        PrintLine(QStringLiteral("Error: ") + skipped);
    const int imported = int(request.inputs.size());
    Progress("Msg", "Import complete", QString::number(imported));
    if (imported == 0) {
        Stopped();
        PrintLine(GetText(QStringLiteral("Msg"), QStringLiteral("Empty input files")));
        if (!prepared.nothingFound.isEmpty()) PrintErrorDetail(prepared.nothingFound);
        return RunOutcome::Stopped;
    }

    Progress("General", "Converting");
    QString reason;
    const EngineApi* engine = Engine(&reason);
    if (!engine) {
        PrintLine(QStringLiteral("Error: The conversion engine could not be loaded: ") + reason);
        Stopped();
        return RunOutcome::Stopped;
    }
    BatchProgress progress;
    progress.Reset();
    // Only for a person watching: never in a log, under -q or beside -d's lines.
    const bool progressLine = !quiet_ && !debug_ && imported > 1 && ErrorIsTerminal();
    ConsoleObserver observer(debug_, imported, progressLine, !st_.cliReport.isEmpty());
    // The main thread has nothing to do while the worker runs, so the worker
    // runs on it.
    engine->batchWorker(request, progress, &observer);

    int32_t converted = 0, skipped = 0;
    {
        std::lock_guard guard(progress.lock);
        converted = progress.converted;
        skipped = progress.skipped;
    }
    if (!st_.cliReport.isEmpty() && !WriteReport(st_.cliReport, observer.Report(), &reason))
        PrintLine(QStringLiteral("Error: the report %1 cannot be written: %2")
                      .arg(st_.cliReport, reason));
    if (converted + skipped > 0) {
        Progress("Msg", "Conversion complete");
        // Kept outputs are counted apart, never as failures.
        const QString kept =
            skipped > 0
                ? FormatText(GetText(QStringLiteral("Msg"), QStringLiteral("Files skipped")),
                             QString::number(skipped))
                : QString();
        if (!quiet_)
            PrintLine(FormatText(GetText(QStringLiteral("Msg"), QStringLiteral("Files converted")),
                                 QString::number(converted), QString::number(imported)) +
                      kept);
        return converted + skipped == imported && prepared.skipped.isEmpty() ? RunOutcome::Converted
                                                                             : RunOutcome::Partial;
    }
    Stopped();
    return RunOutcome::Stopped;
}

} // namespace

QString RunProgressText(int done, int total, int failed, int skipped, double seconds, int columns) {
    QStringList parts{QStringLiteral("  %1/%2 files").arg(done).arg(total)};
    if (failed > 0) parts << QStringLiteral("%1 failed").arg(failed);
    if (skipped > 0) parts << QStringLiteral("%1 skipped").arg(skipped);
    if (done > 0 && seconds >= 1.0) {
        const double rate = done / seconds;
        parts << (rate >= 10 ? QStringLiteral("%1 files/s").arg(qRound(rate))
                             : QStringLiteral("%1 files/s").arg(rate, 0, 'f', 1));
        if (done < total) {
            const int left = qRound((total - done) / rate);
            parts << (left < 120 ? QStringLiteral("about %1 s left").arg(left)
                                 : QStringLiteral("about %1 min left").arg((left + 30) / 60));
        }
    }
    // Never wrapped: a line that wraps cannot be redrawn in place.
    QString text = parts.join(QStringLiteral(", "));
    while (columns > 0 && text.size() >= columns && parts.size() > 1) {
        parts.removeLast();
        text = parts.join(QStringLiteral(", "));
    }
    if (columns > 0 && text.size() >= columns) text = text.left(std::max(0, columns - 1));
    return text;
}

RunOutcome RunConversion(const Settings& settings, const RunState& state, bool quiet) {
    return Run(settings, state, quiet).Execute();
}

} // namespace tarvix
