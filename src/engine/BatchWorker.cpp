/*
 * Converts every input of a request by spreading the files over several threads, the calling
 * thread among them. Each thread pulls the next index from a shared atomic counter until the list
 * runs out or progress stops running. Inputs follow the request's given order when there is one,
 * otherwise the map's own order. For each file the thread converts it, stamps its saved outputs,
 * counts and reports the outcome to the optional observer, then settles the file in the RunOrder
 * and wakes the picture budget. Totals reach the shared progress, under its lock, only after every
 * thread has joined.
 */
#include "engine/BatchWorker.h"

#include "engine/ImageFile.h"
#include "engine/PictureBudget.h"
#include "engine/Pipeline.h"
#include "engine/RunOrder.h"
#include "platform/FileTimes.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "request/Naming.h"
#include "settings/Vocabulary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tarvix {

// Original copies the input's modification time unless ModificationTime gives a negative value;
// Custom uses the stored local seconds; any other setting leaves the time the write gave.
void ApplyFileTimestamp(const QString& input, const QString& output, const Settings& settings) {
    // A time that cannot be set is not worth failing a converted file for.
    if (settings.fileTimestamp == kTimestampOriginal) {
        const std::time_t original = ModificationTime(input);
        if (original >= 0) SetModificationTime(output, original);
    } else if (settings.fileTimestamp == kTimestampCustom) {
        SetModificationTime(output, FromLocalSeconds(settings.customTimestamp));
    }
}

void BatchWorker(const ConversionRequest& request, BatchProgress& progress,
                 BatchObserver* observer) {
    const Settings& settings = request.settings;
    std::vector<std::pair<QString, InputEntry>> entries;
    entries.reserve(size_t(request.inputs.size()));
    // A path in inputOrder that inputs lacks still gets an entry, default-constructed by value().
    if (!request.inputOrder.isEmpty())
        for (const QString& input : request.inputOrder)
            entries.emplace_back(input, request.inputs.value(input));
    else
        for (auto it = request.inputs.constBegin(); it != request.inputs.constEnd(); ++it)
            entries.emplace_back(it.key(), it.value());
    const int jobs = ResolveJobs(settings, qsizetype(entries.size()));
    // Old hidden temporaries from killed runs are swept before this run creates its own.
    SweepStaleTemporaries(request.outputFolder);
    RunOrder order(entries.size(), request.firstCounter, request.firstRandom,
                   UsesRunNumbers(settings));
    // Jobs beyond the processors, or beyond what the memory holds, wait for a
    // place before they decode a whole picture.
    PictureBudget budget = PictureBudget::ForThisMachine();
    std::atomic<size_t> next{0};
    std::atomic<int32_t> converted{0};

    std::atomic<int32_t> skipped{0};
    // Only the calling thread runs with first set, so only it uses the request's own font.
    auto job = [&](bool first) {
        FileJob file;
        // A run that writes its one picture to standard output keeps it here.
        QByteArray encoded;
        if (request.toStandardOutput) file.memory = &encoded;
        file.order = &order;
        file.betweenSteps = [&progress] { progress.WaitWhilePaused(); };
        file.decodeAside = jobs == 1;
        file.budget = &budget;
        // A font is not to be shared between threads: each further thread makes
        // its own.
        std::shared_ptr<QFont> ownFont;
        if (!first && request.watermarkFont)
            if (const DrawApi* draw = Drawing()) ownFont = draw->createWatermarkFont(settings);
        file.font = ownFont ? ownFont.get() : request.watermarkFont.get();
        for (;;) {
            progress.WaitWhilePaused();
            if (!progress.running.load()) break;
            // fetch_add gives each index to exactly one thread. With 3 entries and 2 threads,
            // indices 0, 1 and 2 are converted, and the draws of 3 and 4 end both loops.
            const size_t i = next.fetch_add(1);
            if (i >= entries.size()) break;
            {
                std::lock_guard guard(progress.lock);
                // Threads can take this lock out of order: if i=4 sets 5 after i=5 set 6, max
                // keeps 6.
                progress.index = std::max(progress.index, int32_t(i + 1));
                progress.path = entries[i].first;
            }
            file.input = entries[i].first;
            file.subfolder = entries[i].second.subfolder;
            file.shownAs = entries[i].second.shownAs;
            file.index = i;
            const QString& shown = file.shownAs.isEmpty() ? file.input : file.shownAs;
            if (observer) observer->FileStarted(shown);
            const auto started = std::chrono::steady_clock::now();
            FileResult result = ConvertFile(request, file);
            // A result that lists no outputs stands for its single output, so the stamping and the
            // sizes below see it.
            if (result.converted && result.outputs.isEmpty()) result.outputs << result.output;
            // A picture kept in memory has no file to stamp.
            if (result.converted && !file.memory)
                for (const QString& output : result.outputs)
                    ApplyFileTimestamp(file.input, output, settings);
            if (result.converted) ++converted;
            if (result.skipped) ++skipped;
            if (observer) {
                FileReport report;
                report.index = i;
                report.input = shown;
                report.output = result.output;
                report.status = result.converted ? FileReport::Status::Converted
                                : result.skipped ? FileReport::Status::Skipped
                                                 : FileReport::Status::Failed;
                report.reason = result.failure;
                report.width = result.width;
                report.height = result.height;
                report.outputs = result.outputs;
                report.warning = result.warning;
                // A failed run in memory, or any run to disk, sums the output files; a negative
                // FileSize counts as zero.
                if (file.memory && result.converted)
                    report.bytes = encoded.size();
                else
                    for (const QString& output : result.outputs)
                        report.bytes += std::max<qint64>(0, FileSize(output));
                report.milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count();
                // Points at this thread's buffer, which the job keeps for all its files.
                report.encoded = file.memory && result.converted ? &encoded : nullptr;
                observer->FileFinished(report);
            }
            // A skipped file takes no number, as a failed one.
            order.Settle(i, result.converted);
            budget.Wake(); // a later file may now be the earliest one waiting
        }
    };
    std::vector<std::thread> threads;
    // t starts at 1 because the calling thread is the last job.
    for (int t = 1; t < jobs; ++t) {
        try {
            threads.emplace_back(job, false);
        } catch (const std::system_error&) {
            break; // fewer threads than asked for: the others share the list
        }
    }
    job(true);
    for (std::thread& t : threads)
        t.join();
    // Read after the joins, so the counts include every thread's files.
    std::lock_guard guard(progress.lock);
    progress.converted = converted;
    progress.skipped = skipped;
}

} // namespace tarvix
