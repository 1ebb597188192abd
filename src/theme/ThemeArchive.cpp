/*
 * Lists and reads the entries of a zip theme archive with libarchive, from a file path or from
 * bytes held in memory. Open and OpenBytes reset all state and call ReadDirectory, which walks the
 * headers once and records each named entry's stated size in entries_, keeping only the first of
 * equal names, then sets open_. Read and ReadPrefix reopen the archive through OpenZip on each
 * call and walk the headers again, because the stream only reads forward, so path_ and bytes_ must
 * stay as the last open left them. Every walk stops after kMaxEntries headers.
 */
#include "theme/ThemeArchive.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <unistd.h>

namespace tarvix {
namespace {

// An archive being read, and the file under it when it is read from one.
struct Zip {
    // The destructor frees this reader before it closes the descriptor the reader was given.
    archive* a = nullptr;
    int fd = -1;
    ~Zip() {
        if (a) archive_read_free(a);
        if (fd >= 0) ::close(fd);
    }
    archive* get() const { return a; }
};
using Reader = std::unique_ptr<Zip>;

// An empty path selects the bytes instead of a file, and only the zip format is enabled, so any
// other archive kind fails to open. The result is null when no reader can be made, the file cannot
// be opened or libarchive rejects the open.
Reader OpenZip(const QString& path, const QByteArray& bytes) {
    auto reader = std::make_unique<Zip>();
    reader->a = archive_read_new();
    if (!reader->a) return nullptr;
    archive_read_support_format_zip(reader->a);
    int status = ARCHIVE_FATAL;
    if (path.isEmpty()) {
        // libarchive reads this buffer in place, so bytes must outlive the reader; both callers
        // pass the member bytes_.
        status = archive_read_open_memory(reader->a, bytes.constData(), size_t(bytes.size()));
    } else {
        // A FIFO or a device named as a theme must not hold the window.
        reader->fd = OpenForReading(path, nullptr);
        if (reader->fd >= 0) status = archive_read_open_fd(reader->a, reader->fd, 16384);
    }
    // Returning null destroys the partly built Zip, which frees the handle and closes any
    // descriptor it opened.
    if (status != ARCHIVE_OK) return nullptr;
    return reader;
}

// The UTF-8 form is preferred; without one, the raw name is read as Latin-1 so that every byte
// maps to some character. A missing name gives an empty string, which ReadDirectory skips.
QString EntryName(archive_entry* entry) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    if (utf8) return QString::fromUtf8(utf8);
    const char* raw = archive_entry_pathname(entry);
    return raw ? QString::fromLatin1(raw) : QString();
}

// Reads the entry's data, stopping past limit: a result longer than limit (or
// than the size the entry states) means the entry is not to be trusted.
bool ReadData(archive* a, qint64 limit, QByteArray* out) {
    char buffer[16384];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        // The check comes before the append, so out never grows past limit: with limit 1000, 900
        // bytes held and 200 more read, the read fails.
        if (out->size() + n > limit) return false;
        out->append(buffer, qsizetype(n));
    }
}

} // namespace

// State is cleared before any check, so a failed open leaves no entries from an earlier archive
// behind.
bool ThemeArchive::Open(const QString& path) {
    path_.clear();
    bytes_.clear();
    open_ = false;
    entries_.clear();
    // QFileInfo reports size 0 for a missing file, so a missing file and an empty one are both
    // refused here.
    if (path.isEmpty() || QFileInfo(path).size() <= 0) return false;
    path_ = path;
    return ReadDirectory();
}

// The bytes are kept because every later read reopens the archive from them.
bool ThemeArchive::OpenBytes(const QByteArray& bytes) {
    path_.clear();
    bytes_ = bytes;
    open_ = false;
    entries_.clear();
    if (bytes_.isEmpty()) return false;
    return ReadDirectory();
}

bool ThemeArchive::ReadDirectory() {
    Reader reader = OpenZip(path_, bytes_);
    if (!reader) return false;
    archive_entry* entry = nullptr;
    int seen = 0, status = ARCHIVE_OK;
    // seen counts every header, skipped ones included, so an archive with many entries is cut off
    // after kMaxEntries headers.
    while (seen < kMaxEntries &&
           (status = archive_read_next_header(reader->get(), &entry)) == ARCHIVE_OK) {
        ++seen;
        const QString name = EntryName(entry);
        const qint64 size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (name.isEmpty() || name.size() > kMaxNameLength || size <= 0) continue;
        // The first of equal names keeps its size; Read later takes only the first of them as
        // well.
        if (!entries_.contains(name)) entries_.insert(name, size);
    }
    // A damaged archive still gives what was read before the damage; one that
    // gave nothing at all is no archive.
    if (seen == 0 && status != ARCHIVE_EOF) return false;
    open_ = true;
    return true;
}

// Only names listed with a size from 1 up to limit are read. An entry is returned only when
// exactly its stated number of bytes came out, so a short or overlong entry is left out, not cut.
// The walk ends as soon as every wanted name has been found.
QHash<QString, QByteArray> ThemeArchive::Read(const QSet<QString>& names, qint64 limit) const {
    QHash<QString, QByteArray> found;
    QSet<QString> wanted;
    for (const QString& name : names) {
        const qint64 size = entries_.value(name, 0);
        if (size > 0 && size <= limit) wanted.insert(name);
    }
    if (wanted.isEmpty() || !open_) return found;
    Reader reader = OpenZip(path_, bytes_);
    if (!reader) return found;
    archive_entry* entry = nullptr;
    for (int seen = 0; seen < kMaxEntries && !wanted.isEmpty() &&
                       archive_read_next_header(reader->get(), &entry) == ARCHIVE_OK;
         ++seen) {
        const QString name = EntryName(entry);
        if (!wanted.contains(name)) continue;
        wanted.remove(name); // the first of equal names, as in the table
        const qint64 stated = entries_.value(name);
        QByteArray data;
        data.reserve(qsizetype(stated));
        // ReadData also fails when the data runs past the stated size, so an entry whose header
        // lies about its size is dropped.
        if (ReadData(reader->get(), stated, &data) && data.size() == stated)
            found.insert(name, data);
    }
    return found;
}

// Returns at most bytes bytes from the start of the first entry named name, fewer when the entry
// is shorter or reading fails, and an empty array when the archive is not open or the name is not
// listed.
QByteArray ThemeArchive::ReadPrefix(const QString& name, qint64 bytes) const {
    if (!open_ || !entries_.contains(name)) return QByteArray();
    Reader reader = OpenZip(path_, bytes_);
    if (!reader) return QByteArray();
    archive_entry* entry = nullptr;
    for (int seen = 0;
         seen < kMaxEntries && archive_read_next_header(reader->get(), &entry) == ARCHIVE_OK;
         ++seen) {
        if (EntryName(entry) != name) continue;
        QByteArray data(qsizetype(bytes), '\0');
        qint64 filled = 0;
        while (filled < bytes) {
            const la_ssize_t n =
                archive_read_data(reader->get(), data.data() + filled, size_t(bytes - filled));
            // Zero means the entry ended and a negative count means an error; either way the bytes
            // already read are kept.
            if (n <= 0) break;
            filled += n;
        }
        // The buffer was sized for the full request, so it is cut back to what was actually
        // filled.
        data.truncate(qsizetype(filled));
        return data;
    }
    return QByteArray();
}

} // namespace tarvix
