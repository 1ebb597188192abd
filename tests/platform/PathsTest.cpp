#include "platform/Paths.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarvix;

// Whatever stands at a path, opening it to read never waits, and only a
// regular file (or, when asked for, a FIFO) is taken.
TEST(OpenForReading, TakesRegularFilesAndNamesEveryOtherKind) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/file";
    const QString fifo = dir.path() + "/fifo";
    const QString socket = dir.path() + "/socket";
    ASSERT_TRUE(test::WriteBytes(file, "12345"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socket);
    ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        QString path;
        bool acceptPipe;
        QString reason; // empty: opened
    } cases[] = {
        {file, false, ""},
        {file, true, ""},
        {fifo, false, "not a regular file but a FIFO"},
        {fifo, true, ""},
        {dir.path(), false, "not a regular file but a folder"},
        {"/dev/null", false, "not a regular file but a character device"},
        {"/dev/zero", true, "not a regular file but a character device"},
        {socket, false, "No such device or address"},
        {dir.path() + "/missing", false, "No such file or directory"},
        {file + QChar(0) + ".dds", false, "the name holds a NUL byte"},
        {"", false, "no file named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer timer;
        timer.start();
        QString reason;
        qint64 size = -2;
        const int fd = OpenForReading(c.path, &reason, &size, c.acceptPipe);
        EXPECT_LT(timer.elapsed(), 2000);
        if (c.reason.isEmpty()) {
            ASSERT_GE(fd, 0) << reason.toStdString();
            EXPECT_EQ(size, c.path == file ? 5 : -1);
            // Reads wait again: the descriptor is no longer non-blocking.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(reason, c.reason);
        }
    }
    ::close(s);

    // The whole-file reader on the same kinds, and its bound.
    QByteArray bytes;
    QString reason;
    EXPECT_TRUE(ReadRegularFile(file, 5, &bytes, &reason));
    EXPECT_EQ(bytes, "12345");
    EXPECT_FALSE(ReadRegularFile(file, 4, &bytes, &reason));
    EXPECT_EQ(reason, "larger than 4 bytes");
    EXPECT_FALSE(ReadRegularFile(fifo, 100, &bytes, &reason));
    EXPECT_EQ(reason, "not a regular file but a FIFO");
    EXPECT_FALSE(IsRegularFile(fifo, &reason));
    EXPECT_EQ(reason, "not a regular file but a FIFO");
    EXPECT_TRUE(IsRegularFile(file));
}

// A path with a NUL names, for the system, only its part before the NUL: here
// it names nothing, so a list line can never pass as its folder.
TEST(Paths, ANulNamesNothing) {
    QTemporaryDir dir;
    const QString withNul = dir.path() + QChar(0);
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(withNul));
    EXPECT_FALSE(FileExists(withNul));
    EXPECT_EQ(FileSize(withNul), -1);
    EXPECT_FALSE(SameFile(withNul, dir.path()));
}

TEST(Paths, ControlCharactersAreC0DelAndC1) {
    for (char16_t u : {0x00, 0x1B, 0x1F, 0x7F, 0x80, 0x9B, 0x9F})
        EXPECT_TRUE(IsControlCharacter(QChar(u))) << int(u);
    for (char16_t u : {0x20, 0x7E, 0xA0, 0xE9, 0x20AC})
        EXPECT_FALSE(IsControlCharacter(QChar(u))) << int(u);
}
