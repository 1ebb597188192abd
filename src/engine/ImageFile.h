#pragma once
// Writing output files (whole, under a temporary name, or not at all), and what
// a texture's picture is as the settings choose it.

#include "dds/DdsHeader.h"
#include "settings/Settings.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace tarvix {

// The dots per metre of a bitmap the image library makes (a test holds it to
// the library's own), which the files written without it carry too.
inline constexpr double kImageLibraryDotsPerMeter = 2835.0;

// The picture of a texture the settings choose, and what becomes of its channels.
dds::Request TextureRequest(const Settings& settings);

// Whether an output may be written at path: only over nothing, a regular file or
// a symbolic link (the link itself is replaced, never what it points to). A
// FIFO, a device or a socket there is left as it is; reason names it. (A folder
// is refused by the rename itself, "Is a directory".)
bool OutputMayReplace(const QString& path, QString* reason);

// An output file written in its target folder without a name (or under a hidden
// one where the file system cannot do that) and given its final name only when
// complete and on the disk. Abandoned (nothing left behind) unless committed.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // False, with the reason, when nothing can be created in path's folder.
    bool Open(const QString& path, QString* reason);
    // Writes into buffer instead (a preview): no file, no folder, nothing to
    // clean up; Commit only reports a failed write.
    void OpenInMemory(QByteArray* buffer);
    // The final name, for a file whose name is known only once it is written;
    // it must lie on the same file system as the folder it was opened in.
    void Rename(const QString& path) { path_ = path; }
    // Appends; false once any write failed (the failure is kept for Commit).
    bool Write(const void* data, size_t bytes);
    bool Failed() const { return error_ != 0; }
    // "cannot write PATH: " and the system's text for the failed write.
    QString WriteFailure() const { return CannotWrite(error_); }
    // Where the next write goes, as lseek() moves and tells it; -1 on failure.
    long Seek(long offset, int origin);
    // For a file its reader takes straight away and could make again (a
    // thumbnail a file manager reads back into its cache): Commit still renames
    // it into place whole, but does not wait for the disk.
    void SkipSync() { sync_ = false; }
    // Flushes to the disk and takes the final name, replacing a file of that
    // name in one step; false with "cannot write PATH: " and the system's text
    // (or why what stands there is not replaced).
    bool Commit(QString* reason);
    void Abandon();

private:
    QString CannotWrite(int error) const;
    // A fresh hidden name beside the final one, in temp_ and in the table of
    // temporaries; and both undone, for a name that could not be taken.
    void TakeHiddenName();
    void DropHiddenName();

    QString path_, folder_;
    QByteArray temp_; // the hidden name, once it has one
    int fd_ = -1;
    int error_ = 0;
    int slot_ = -1; // in the table of temporaries the signal handlers remove
    bool unnamed_ = false;
    bool sync_ = true;
    QByteArray* memory_ = nullptr;
    qsizetype at_ = 0; // in memory_
};

// Removes the hidden temporaries of this user in folder that are a day old or
// more: what a run killed outright (SIGKILL, a power cut) on a file system
// without unnamed files left behind.
void SweepStaleTemporaries(const QString& folder);

} // namespace tarvix
