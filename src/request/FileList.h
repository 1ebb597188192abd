#pragma once
// A list of input paths, one a line, as schedulers and "find" write them: read
// within bounds, each unusable line named and left out, never a path cut short.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tarvix {

// Beyond these a list is refused whole, before anything converts: a list from
// /dev/zero or "yes" ends at once instead of eating memory. Longer lists are
// split into shards (split -n l/4).
constexpr qint64 kMaxListBytes = qint64(64) << 20;
constexpr qint64 kMaxListLines = 1000000;
// The longest path the system takes; a longer line names no file.
constexpr qsizetype kMaxListLineBytes = 4096;

struct ListedPath {
    QString path; // as written, blanks round it removed
    qint64 line = 0;
};

// Why a line was left out.
enum class ListLineProblem : uint8_t { HoldsNul, NotUtf8, TooLong };

struct FileList {
    std::vector<ListedPath> paths;
    // Lines left out, each a failure of its own.
    struct Refused {
        qint64 line;
        ListLineProblem problem;
    };
    std::vector<Refused> refused;
    // Set when the list as a whole cannot be used (unreadable, past a bound).
    QString error;
};

// Takes a list's bytes as they come, in pieces of any size: blank lines and
// lines starting with "#" are skipped, "\r\n" ends a line too.
class FileListParser {
public:
    // False once the list went past a bound; the rest is not looked at.
    bool Feed(const char* data, qsizetype size);
    // The list, with what was left out; the last line needs no line break.
    FileList Finish(const QString& shownName);

private:
    void EndLine();

    FileList list_;
    QByteArray line_; // the line so far, up to one byte past the longest
    bool lineNul_ = false;
    qint64 lines_ = 0; // lines ended so far
    qint64 bytes_ = 0;
    bool overLines_ = false, overBytes_ = false;
};

// Reads the list at path (a regular file, a FIFO or a pipe; "-" is standard
// input). Never waits on a FIFO without a writer.
FileList ReadFileList(const QString& path);

// "line 12 of l.txt holds a NUL byte", for a refused line.
QString ListLineProblemText(const FileList::Refused& refused, const QString& shownName);

} // namespace tarvix
