#include "cli/CliRun.h"

#include "core/BatchProgress.h"
#include "core/StringTable.h"
#include "platform/Console.h"
#include "platform/Plugins.h"
#include "request/PrepareRun.h"

#include <chrono>
#include <mutex>

namespace tarvix {
namespace {

// What the command line says about each file: in debug mode, the designed lines
// round each conversion on standard output; in every mode, a file that fails is
// named with its reason on standard error.
// Files converted at once report from several threads: each file's lines then
// come out together, as one block, when it is done.
class ConsoleObserver : public BatchObserver {
public:
    // total > 0: a line of progress on the terminal, redrawn as files end.
    ConsoleObserver(bool debug, bool together, int total = 0)
        : debug_(debug), together_(together), total_(total) {}
    ~ConsoleObserver() override {
        if (total_ > 0) ClearStatusLine();
    }
    void FileStarted(const QString& input) override {
        if (debug_ && !together_) PrintLine(QStringLiteral("Processing: ") + input);
    }
    void FileFinished(const QString& input, const QString& output, bool converted,
                      const QString& failure) override {
        std::lock_guard guard(lock_);
        if (debug_) {
            if (together_) PrintLine(QStringLiteral("Processing: ") + input);
            PrintLine(QStringLiteral("Saving As: ") + output);
            PrintLine(converted ? QStringLiteral("OK") : QStringLiteral("Not OK"));
        }
        if (!converted)
            PrintLine(QStringLiteral("Error: ") + input + QStringLiteral(": ") +
                      (failure.isEmpty() ? QStringLiteral("conversion failed") : failure));
        if (total_ <= 0) return;
        ++done_;
        failed_ += converted ? 0 : 1;
        const auto now = std::chrono::steady_clock::now();
        // At most ten redraws a second, and the last file's always.
        if (now - drawn_ < std::chrono::milliseconds(100) && done_ < total_) return;
        drawn_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        ShowStatusLine(RunProgressText(done_, total_, failed_, seconds, ErrorColumns()));
    }

private:
    const bool debug_;
    const bool together_;
    const int total_;
    int done_ = 0, failed_ = 0;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point drawn_{};
    std::mutex lock_;
};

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
    if (!st_.cliInputPath.isEmpty()) asked.inputs << st_.cliInputPath;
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
    ConsoleObserver observer(debug_, imported > 1, progressLine ? imported : 0);
    // The main thread has nothing to do while the worker runs, so the worker
    // runs on it.
    engine->batchWorker(request, progress, &observer);

    int32_t converted = 0;
    {
        std::lock_guard guard(progress.lock);
        converted = progress.converted;
    }
    if (converted > 0) {
        Progress("Msg", "Conversion complete");
        Progress("Msg", "Files converted", QString::number(converted), QString::number(imported));
        return converted == imported && prepared.skipped.isEmpty() ? RunOutcome::Converted
                                                                   : RunOutcome::Partial;
    }
    Stopped();
    return RunOutcome::Stopped;
}

} // namespace

QString RunProgressText(int done, int total, int failed, double seconds, int columns) {
    QStringList parts{QStringLiteral("  %1/%2 files").arg(done).arg(total)};
    if (failed > 0) parts << QStringLiteral("%1 failed").arg(failed);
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
