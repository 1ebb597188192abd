#include "request/FileList.h"

#include "TestSupport.h"
#include "fuzz/FileListFuzzBody.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarvix;

namespace {

// The list fed to the parser in pieces of the given size, as a pipe hands it.
FileList Parse(const QByteArray& bytes, qsizetype piece) {
    FileListParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        parser.Feed(bytes.constData() + at, std::min(piece, bytes.size() - at));
    return parser.Finish(QStringLiteral("l.txt"));
}

QStringList Paths(const FileList& list) {
    QStringList paths;
    for (const ListedPath& p : list.paths)
        paths << QStringLiteral("%1:%2").arg(p.line).arg(p.path);
    return paths;
}

QStringList Refused(const FileList& list) {
    QStringList texts;
    for (const FileList::Refused& r : list.refused)
        texts << ListLineProblemText(r, QStringLiteral("l.txt"));
    return texts;
}

} // namespace

TEST(FileList, LinesAreTakenOrNamedWhateverPiecesTheyArriveIn) {
    const QByteArray longLine(kMaxListLineBytes + 1, 'a');
    const QByteArray longest(kMaxListLineBytes, 'b');
    const struct {
        QByteArray bytes;
        QStringList paths, refused;
    } cases[] = {
        {"a.dds\nsub/b.dds\n", {"1:a.dds", "2:sub/b.dds"}, {}},
        // Blank lines, comments, blanks round a path, CR LF, no last break.
        {"\n# all of them\n  c.dds  \r\n\r\nd.dds", {"3:c.dds", "5:d.dds"}, {}},
        {QByteArray("x.dds\n/etc/passwd\0.dds\ny.dds\n", 29),
         {"1:x.dds", "3:y.dds"},
         {"line 2 of l.txt holds a NUL byte; skipped"}},
        {QByteArray("\0\n", 2), {}, {"line 1 of l.txt holds a NUL byte; skipped"}},
        {"caf\xe9.dds\ncaf\xc3\xa9.dds\n",
         {QString::fromUtf8("2:caf\xc3\xa9.dds")},
         {"line 1 of l.txt is not valid UTF-8; skipped"}},
        {longLine + "\nok.dds\n" + longest + "\n",
         {"2:ok.dds", "3:" + QString::fromLatin1(longest)},
         {"line 1 of l.txt is longer than 4096 bytes, the longest path there is; skipped"}},
        // A NUL far into a line too long to keep is still seen.
        {longLine + QByteArray("\0", 1) + "\n", {}, {"line 1 of l.txt holds a NUL byte; skipped"}},
        {"", {}, {}},
    };
    for (const auto& c : cases)
        for (qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4096), c.bytes.size() + 1}) {
            SCOPED_TRACE(c.bytes.left(40).toStdString() + " in pieces of " + std::to_string(piece));
            const FileList list = Parse(c.bytes, std::max<qsizetype>(piece, 1));
            EXPECT_TRUE(list.error.isEmpty()) << list.error.toStdString();
            EXPECT_EQ(Paths(list), c.paths);
            EXPECT_EQ(Refused(list), c.refused);
        }
}

TEST(FileList, AListPastABoundIsRefusedWhole) {
    // One line too many, however short.
    QByteArray lines;
    lines.reserve(2 * (kMaxListLines + 1));
    for (qint64 i = 0; i <= kMaxListLines; ++i)
        lines += "y\n";
    FileList list = Parse(lines, 65536);
    EXPECT_EQ(list.error, "l.txt holds more than 1000000 lines; split it into shards (split -n "
                          "l/4) and convert each");
    EXPECT_TRUE(list.paths.empty());
    // Exactly the bound is a list.
    list = Parse(lines.left(2 * kMaxListLines), 65536);
    EXPECT_TRUE(list.error.isEmpty());
    EXPECT_EQ(qint64(list.paths.size()), kMaxListLines);

    // Bytes without a line break, as /dev/zero gives them: the parser stops
    // taking them at the bound and keeps no more than a line's worth.
    FileListParser parser;
    const QByteArray zeros(1 << 20, '\0');
    qint64 fed = 0;
    while (parser.Feed(zeros.constData(), zeros.size()))
        fed += zeros.size();
    EXPECT_EQ(fed, kMaxListBytes);
    list = parser.Finish(QStringLiteral("standard input"));
    EXPECT_EQ(list.error, "standard input is larger than 64 MiB; split it into shards (split -n "
                          "l/4) and convert each");
}

TEST(FileList, ReadsFilesAndPipesButNoDevice) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/l.txt";
    ASSERT_TRUE(test::WriteBytes(file, "a.dds\nb.dds\n"));
    FileList list = ReadFileList(file);
    EXPECT_TRUE(list.error.isEmpty());
    EXPECT_EQ(Paths(list), (QStringList{"1:a.dds", "2:b.dds"}));

    // A FIFO nobody writes to is an empty list at once, never a wait.
    const QString fifo = dir.path() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    list = ReadFileList(fifo);
    EXPECT_TRUE(list.error.isEmpty()) << list.error.toStdString();
    EXPECT_TRUE(list.paths.empty());

    list = ReadFileList("/dev/zero");
    EXPECT_EQ(list.error, "/dev/zero cannot be read: not a regular file but a character device");
    list = ReadFileList(dir.path());
    EXPECT_EQ(list.error, dir.path() + " cannot be read: not a regular file but a folder");
    list = ReadFileList(dir.path() + "/missing.txt");
    EXPECT_EQ(list.error, dir.path() + "/missing.txt cannot be read: No such file or directory");
}

TEST(FileListFuzzFindings, StayFixed) {
    EXPECT_GT(test::ReplayFuzzInputs(QStringLiteral("request"),
                                     [](const QByteArray& bytes) { ParseListBytes(bytes); }),
              0);
}
