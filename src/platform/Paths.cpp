/*
 * Finds the program's folders from environment variables and the executable's own link, and wraps
 * the POSIX file calls the program uses behind Qt strings. Every call on a path encodes it with
 * NativePath; the stat-based checks first refuse an empty name or one holding a NUL through
 * Usable. OpenForReading opens without blocking, keeps only a regular file (or a FIFO when asked),
 * then makes reads block again; ReadRegularFile builds on it with a size cap. MakeFolders creates
 * missing folders one component at a time, accepting folders that appear meanwhile.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TARVIX_INSTALL_DATADIR
// Used only when the build defines neither folder; DataFolder tries the relative one, taken from
// the program folder, before this absolute one.
#define TARVIX_INSTALL_DATADIR "/usr/local/share/tarvix"
#endif
#ifndef TARVIX_DATA_RELATIVE
#define TARVIX_DATA_RELATIVE "../share/tarvix"
#endif

namespace tarvix {
namespace {

// A variable that is set but empty counts as unset, so "XDG_CONFIG_HOME=" falls back like an
// absent one; the value is decoded as a file name, not as text.
QString EnvFolder(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? QFile::decodeName(value) : QString();
}

} // namespace

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

QString ProgramFolder() {
    // Worked out once per process: a function-local static is initialised a single time, even when
    // several threads call at once.
    static const QString folder = [] {
        char buffer[4096];
        const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        // When the link cannot be read, the current folder stands in, ending with "/" as the
        // FolderOf branch does.
        if (n <= 0) return QDir::currentPath() + QLatin1Char('/');
        return FolderOf(QFile::decodeName(QByteArray(buffer, int(n))));
    }();
    return folder;
}

QString ConfigPath() {
    QString base = EnvFolder("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = EnvFolder("HOME") + QStringLiteral("/.config");
    const QString folder = WithSlash(base) + QStringLiteral("Orvella/tarvix/");
    // mkpath runs on every call, so the folder is also recreated when it was removed while the
    // program ran.
    QDir().mkpath(folder); // a failure shows later as a config that cannot be saved
    return folder + QStringLiteral("config.ini");
}

QString DataFolder() {
    // An explicit folder first: tests, and a program run from an unusual place.
    const QString given = EnvFolder("TARVIX_DATA_DIR");
    if (!given.isEmpty()) return WithSlash(given);
    const QString program = ProgramFolder();
    // The program folder already ends with "/", so "gfx" is appended directly and the folder is
    // returned as it is.
    if (IsFolder(program + QStringLiteral("gfx"))) return program;
    // cleanPath folds the "..": "/opt/x/bin/" plus "../share/tarvix" gives "/opt/x/share/tarvix",
    // without a trailing slash, hence WithSlash below.
    const QString installed = QDir::cleanPath(program + QStringLiteral(TARVIX_DATA_RELATIVE));
    if (IsFolder(installed)) return WithSlash(installed);
    return WithSlash(QStringLiteral(TARVIX_INSTALL_DATADIR));
}

QString RuntimeFolder() {
    const QString runtime = EnvFolder("XDG_RUNTIME_DIR");
    // Unlike the other folders this one has no trailing "/"; callers add it.
    return runtime.isEmpty() ? QStringLiteral("/tmp") : runtime;
}

namespace {

// A path holding a NUL names, for the system, only its part before the NUL:
// another file. Such a path names nothing here.
bool Usable(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(0));
}

} // namespace

QString FileKindName(unsigned mode) {
    // S_IFMT keeps only the type bits of the mode, which name exactly one kind, so permission bits
    // never reach the switch.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QStringLiteral("a regular file");
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a FIFO");
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    default:
        return QStringLiteral("of an unknown kind");
    }
}

int OpenForReading(const QString& path, QString* reason, qint64* size, bool acceptPipe) {
    // Each failure stores its reason when one was asked for and yields -1 in a single return.
    auto fail = [reason](const QString& why) {
        if (reason) *reason = why;
        return -1;
    };
    if (path.isEmpty()) return fail(QStringLiteral("no file named"));
    if (path.contains(QChar(0))) return fail(QStringLiteral("the name holds a NUL byte"));
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    }
    // The kind is taken from the opened descriptor, not from the path again, so the file checked
    // is the file later read.
    if (!S_ISREG(st.st_mode) && !(acceptPipe && S_ISFIFO(st.st_mode))) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file but ") + FileKindName(st.st_mode));
    }
    // Reads wait again from here on: a pipe's writer is taken at its pace.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    }
    // A FIFO gets -1: its st_size says nothing about how much will arrive.
    if (size) *size = S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
    return fd;
}

bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, QString* reason) {
    qint64 size = 0;
    // acceptPipe stays false here, so size is always the regular file's st_size.
    const int fd = OpenForReading(path, reason, &size);
    if (fd < 0) return false;
    // A file already too large is refused before any byte is read.
    if (size > limit) {
        ::close(fd);
        if (reason) *reason = QStringLiteral("larger than %1 bytes").arg(limit);
        return false;
    }
    // One byte more than the file holds: a file that grew meanwhile is read no
    // further than that.
    bytes->resize(qsizetype(size) + 1);
    qsizetype filled = 0;
    int error = 0;
    while (filled < bytes->size()) {
        // Reads continue until the buffer is full or read returns 0 at the end or fails. With
        // limit 100 and a 100-byte file the buffer holds 101; reads give 100, then 0, and 100
        // bytes are returned.
        const ssize_t n = ::read(fd, bytes->data() + filled, size_t(bytes->size() - filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        filled += n;
    }
    ::close(fd);
    // The bytes hold only what was read, so a file that shrank meanwhile yields fewer bytes than
    // its size said.
    bytes->truncate(filled);
    // A file that grew past its size fills the extra byte: with limit 100, a file grown from 100
    // to 150 bytes gives filled 101 and the "larger than" reason.
    if (error == 0 && filled <= limit) return true;
    if (reason)
        *reason = error ? QString::fromLocal8Bit(std::strerror(error))
                        : QStringLiteral("larger than %1 bytes").arg(limit);
    return false;
}

bool FileExists(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link whose target is gone does not exist here.
    return Usable(path) && ::stat(NativePath(path).constData(), &st) == 0;
}

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    // Both names are followed through links, so a link and its target count as one file.
    return Usable(a) && Usable(b) && ::stat(NativePath(a).constData(), &sa) == 0 &&
           ::stat(NativePath(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsFolder(const QString& path) {
    struct stat st {};
    return Usable(path) && ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString& path, QString* reason) {
    struct stat st {};
    if (!Usable(path) || ::stat(NativePath(path).constData(), &st) != 0) {
        // An unusable name reaches no system call, so there is no errno of its own; the ENOENT
        // text is reported instead.
        if (reason) *reason = QString::fromLocal8Bit(std::strerror(Usable(path) ? errno : ENOENT));
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    if (reason) *reason = QStringLiteral("not a regular file but ") + FileKindName(st.st_mode);
    return false;
}

qint64 FileSize(const QString& path) {
    struct stat st {};
    if (!Usable(path) || ::stat(NativePath(path).constData(), &st) != 0) return -1;
    return static_cast<qint64>(st.st_size);
}

QString FromCurrentFolder(const QString& path) {
    // Only "/" marks an absolute path; "~" is not expanded, and an empty path stays empty.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return path;
    return QDir::currentPath() + QLatin1Char('/') + path;
}

bool IsControlCharacter(QChar c) {
    const char16_t u = c.unicode();
    // Checked one UTF-16 unit at a time: C0 is 0x00 to 0x1F, DEL 0x7F and C1 0x80 to 0x9F; a
    // surrogate half never matches.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool HasControlCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(), IsControlCharacter);
}

QString WithSlash(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder
                                                                 : folder + QLatin1Char('/');
}

QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "a/b/c.png" gives "a/b/", "/x" gives "/", and a name without "/" gives an empty text.
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FileNameOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path ending with "/" gives an empty name.
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace tarvix

namespace tarvix {

int MakeFolders(const QString& path) {
    const QByteArray native = NativePath(path);
    // Every file of a folder run asks for its folder: one stat answers all but
    // the first of them.
    struct stat existing {};
    // When the whole path is already a folder, this one stat is the only call made.
    if (::stat(native.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) return 0;
    // Each component in turn; one that exists (made meanwhile by another job of
    // the same run, too) is fine as long as it is a folder.
    for (qsizetype i = 1; i <= native.size(); ++i) {
        // The loop cuts at each "/" after the first character and at the end: "/a/b" tries "/a",
        // then "/a/b".
        if (i < native.size() && native[i] != '/') continue;
        const QByteArray part = native.left(i);
        // A cut that ends with "/" comes from a doubled slash or a trailing one and names no new
        // component.
        if (part.endsWith('/')) continue;
        // The mode is still reduced by the process umask.
        if (::mkdir(part.constData(), 0777) == 0) continue;
        const int error = errno;
        struct stat st {};
        if (error == EEXIST && ::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        // An existing name that is not a folder is reported as ENOTDIR, so the message names the
        // real problem rather than "exists".
        return error == EEXIST ? ENOTDIR : error;
    }
    return 0;
}

} // namespace tarvix
