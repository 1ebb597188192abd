#pragma once
// What the worker and its observer share: which file, how many converted, and
// whether to go on. The index and path are read under the lock; the running
// flag is read between files without it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tarvix {

// What became of one file of a run.
struct FileReport {
    enum class Status : uint8_t { Converted, Skipped, Failed };
    size_t index = 0; // the file's place in the run's order
    QString input;    // as the run names it ("stdin" for standard input)
    // The path it was saved as; for a file skipped, the output that was kept;
    // for one that failed, the path it would have had (empty when unknown).
    QString output;
    Status status = Status::Failed;
    QString reason; // why it failed or was skipped, in plain words
    // Every file written for the input (one, or one a surface); and what the
    // run should hear of beside the outcome (surfaces a cut-short file lacks).
    QStringList outputs;
    QString warning;
    int32_t width = 0, height = 0; // of the picture written
    qint64 bytes = 0;              // of the file written
    qint64 milliseconds = 0;       // from the start of the file to its end
    // A run writing to standard output: the encoded file (null otherwise).
    const QByteArray* encoded = nullptr;
};

// Hears of each file the worker converts, on the worker's thread. The worker
// itself never prints: the command line prints what it hears, the window polls
// BatchProgress instead.
class BatchObserver {
public:
    virtual ~BatchObserver() = default;
    virtual void FileStarted(const QString& input) = 0;
    virtual void FileFinished(const FileReport& report) = 0;
};

struct BatchProgress {
    std::mutex lock;
    int32_t index = 0;     // 1-based number of the file being converted, 0 before the first
    QString path;          // that file
    int32_t converted = 0; // written once, when the worker ends
    int32_t skipped = 0;   // outputs kept as they were ("Existing Output"), likewise
    std::atomic<uint8_t> running{0}; // cleared by the observer to stop between files

    void Reset();
    // Asks the worker to stop after the file it is on.
    void Stop();

    // Holds the worker at its next pause point (between files and between the
    // steps of a file) until Resume; it never waits while holding a resource.
    void Pause();
    void Resume();
    void WaitWhilePaused();

private:
    std::mutex gate_;
    std::condition_variable resumed_;
    bool paused_ = false;
};

} // namespace tarvix
