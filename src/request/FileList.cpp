/*
 * Reads a list of paths, one per line, from a file or standard input through a parser that is fed
 * chunks as they arrive. The parser caps the total bytes, the number of lines and the length of a
 * line; a line holding a NUL, too long or not UTF-8 is recorded with its number and problem, while
 * blank lines and lines beginning with "#" are skipped. Finish flushes a last line without a
 * newline and turns an exceeded cap into an error that empties the whole list.
 */
#include "request/FileList.h"

#include "platform/Paths.h"

#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tarvix {

// Once a cap is passed every further call returns false, which tells the reader to stop.
bool FileListParser::Feed(const char* data, qsizetype size) {
    if (overLines_ || overBytes_) return false;
    // A chunk that would pass the byte cap is refused whole and bytes_ is left as it was.
    if (bytes_ + size > kMaxListBytes) {
        overBytes_ = true;
        return false;
    }
    bytes_ += size;
    for (qsizetype i = 0; i < size;) {
        const char* end = static_cast<const char*>(std::memchr(data + i, '\n', size_t(size - i)));
        const qsizetype stop = end ? end - data : size;
        // Past the longest path the rest of the line is only counted.
        const qsizetype room = kMaxListLineBytes + 1 - line_.size();
        const qsizetype take = std::min(stop - i, std::max<qsizetype>(room, 0));
        // The NUL test covers the whole segment, the part only counted included.
        lineNul_ = lineNul_ || std::memchr(data + i, '\0', size_t(stop - i)) != nullptr;
        if (take > 0) line_.append(data + i, take);
        if (!end) break;
        EndLine();
        if (overLines_) return false;
        i = stop + 1;
    }
    return true;
}

void FileListParser::EndLine() {
    // Every line counts toward the cap and its number, blank and comment lines too.
    if (++lines_ > kMaxListLines) {
        overLines_ = true;
        return;
    }
    const qint64 number = lines_;
    const bool tooLong = line_.size() > kMaxListLineBytes;
    const bool nul = lineNul_;
    QByteArray raw;
    // The swap leaves line_ empty for the next line.
    raw.swap(line_);
    lineNul_ = false;
    if (nul) {
        list_.refused.push_back({number, ListLineProblem::HoldsNul});
        return;
    }
    if (tooLong) {
        list_.refused.push_back({number, ListLineProblem::TooLong});
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Leading and trailing white space is removed; a comment line is skipped before the UTF-8
    // test, so an invalid one is dropped without a refusal.
    const QString text = QString(utf8(raw)).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) return;
    if (utf8.hasError()) {
        list_.refused.push_back({number, ListLineProblem::NotUtf8});
        return;
    }
    list_.paths.push_back({text, number});
}

FileList FileListParser::Finish(const QString& shownName) {
    // A last line that has no newline is still taken, unless a cap was already passed.
    if (!overLines_ && !overBytes_ && (!line_.isEmpty() || lineNul_)) EndLine();
    if (overBytes_)
        list_.error = QStringLiteral("%1 is larger than %2 MiB; split it into shards "
                                     "(split -n l/4) and convert each")
                          .arg(shownName)
                          .arg(kMaxListBytes >> 20);
    else if (overLines_)
        list_.error = QStringLiteral("%1 holds more than %2 lines; split it into shards "
                                     "(split -n l/4) and convert each")
                          .arg(shownName)
                          .arg(kMaxListLines);
    if (!list_.error.isEmpty()) {
        // Nothing of a refused list is used: its memory goes at once.
        list_.paths = {};
        list_.refused = {};
    }
    FileList done;
    // The swap leaves the parser's own list empty.
    std::swap(done, list_);
    return done;
}

QString ListLineProblemText(const FileList::Refused& refused, const QString& shownName) {
    const QString where = QStringLiteral("line %1 of %2 ").arg(refused.line).arg(shownName);
    switch (refused.problem) {
    case ListLineProblem::HoldsNul:
        return where + QStringLiteral("holds a NUL byte; skipped");
    case ListLineProblem::NotUtf8:
        return where + QStringLiteral("is not valid UTF-8; skipped");
    case ListLineProblem::TooLong:
        return where + QStringLiteral("is longer than %1 bytes, the longest path there is; skipped")
                           .arg(kMaxListLineBytes);
    }
    return where;
}

FileList ReadFileList(const QString& path) {
    const bool standardInput = path == QLatin1String("-");
    const QString shown = standardInput ? QStringLiteral("standard input") : path;
    QString reason;
    const int fd = standardInput ? STDIN_FILENO
                                 : OpenForReading(FromCurrentFolder(path), &reason, nullptr, true);
    if (fd < 0) {
        FileList failed;
        failed.error = path + QStringLiteral(" cannot be read: ") + reason;
        return failed;
    }
    FileListParser parser;
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0 || !parser.Feed(buffer, n)) break;
    }
    // Standard input is left open; it belongs to the process.
    if (!standardInput) ::close(fd);
    FileList list = parser.Finish(shown);
    // A read error replaces the partial list unless the parser already reported a cap of its own.
    if (error != 0 && list.error.isEmpty()) {
        list = FileList();
        list.error = shown + QStringLiteral(" cannot be read: ") +
                     QString::fromLocal8Bit(std::strerror(error));
    }
    return list;
}

} // namespace tarvix
