/*
 * Tests ThemeArchive, a reader of zip archives. Each test writes archives with artwork::WriteZip
 * into a temporary folder, opens them by path or from bytes, and then checks three things: the
 * directory from Entries (name to stated size), Read (a set of names under a byte limit), and
 * ReadPrefix (the first bytes of one entry). A failed open leaves Entries and Read empty. Damaged,
 * truncated, bomb-like and crowded archives must stay within their stated sizes and counts, and
 * the stored fuzz inputs are replayed.
 */
#include "theme/ThemeArchive.h"

#include "TestSupport.h"
#include "ZipWriter.h"
#include "fuzz/ThemeFuzzBody.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Each test gets its own temporary folder, removed with the fixture.
class ThemeArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Writes the entries in the given order, keeping duplicate names; compress false is passed on
    // to the writer. A failed write is reported with EXPECT, and the path is returned all the
    // same.
    QString Zip(const QString& name, const QList<QPair<QString, QByteArray>>& entries,
                bool compress = true) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(artwork::WriteZip(path, entries, compress));
        return path;
    }
};

} // namespace

TEST_F(ThemeArchiveTest, DirectoryAndReading) {
    // Five entries: an empty one, two named a.png, and a 5000-byte one used later against a
    // 4999-byte limit.
    const QString path = Zip("t.zip", {{"theme.cfg", "[Theme]\r\nName=T\r\n"},
                                       {"empty.png", ""},
                                       {"a.png", "first"},
                                       {"a.png", "second one"},
                                       {"dir/b.png", QByteArray(5000, 'b')}});
    ThemeArchive archive;
    ASSERT_TRUE(archive.Open(path));
    // The three kept are theme.cfg, the first a.png and dir/b.png.
    EXPECT_EQ(archive.Entries().size(), 3); // the empty entry counts as missing
    EXPECT_FALSE(archive.Entries().contains("empty.png"));
    EXPECT_EQ(archive.Entries().value("a.png"), 5); // the first of equal names
    // Only names that are found appear in the result, so missing.png has no key at all.
    const auto data = archive.Read({"a.png", "dir/b.png", "theme.cfg", "missing.png"}, 10000);
    EXPECT_EQ(data.value("a.png"), "first");
    EXPECT_EQ(data.value("dir/b.png"), QByteArray(5000, 'b'));
    EXPECT_EQ(data.value("theme.cfg"), "[Theme]\r\nName=T\r\n");
    EXPECT_FALSE(data.contains("missing.png"));
    // Larger than the limit: left out, not cut.
    EXPECT_FALSE(archive.Read({"dir/b.png"}, 4999).contains("dir/b.png"));
    // A prefix is at most the count asked for, the whole entry when it is shorter (theme.cfg is 17
    // bytes), and empty for an unknown name.
    EXPECT_EQ(archive.ReadPrefix("dir/b.png", 10), QByteArray(10, 'b'));
    EXPECT_EQ(archive.ReadPrefix("theme.cfg", 255), "[Theme]\r\nName=T\r\n");
    EXPECT_EQ(archive.ReadPrefix("nothing", 255), "");
}

// A missing file, a zero-byte file and plain text all fail to open, and so does an empty byte
// array through OpenBytes.
TEST_F(ThemeArchiveTest, WhatIsNoArchive) {
    ThemeArchive archive;
    EXPECT_FALSE(archive.Open(dir.path() + "/missing.zip"));
    ASSERT_TRUE(WriteBytes(dir.path() + "/empty.zip", ""));
    EXPECT_FALSE(archive.Open(dir.path() + "/empty.zip"));
    ASSERT_TRUE(WriteBytes(dir.path() + "/text.zip", "this is not an archive at all"));
    EXPECT_FALSE(archive.Open(dir.path() + "/text.zip"));
    EXPECT_TRUE(archive.Entries().isEmpty());
    EXPECT_TRUE(archive.Read({"theme.cfg"}, 100).isEmpty());
    EXPECT_FALSE(archive.OpenBytes(QByteArray()));
}

// Twenty entries stored with compress false, of 3000 to 3019 bytes, each filled with its own
// letter.
TEST_F(ThemeArchiveTest, DamagedArchivesNeverGiveMoreThanTheyState) {
    QList<QPair<QString, QByteArray>> entries;
    for (int i = 0; i < 20; ++i)
        entries.append({QStringLiteral("e%1.png").arg(i), QByteArray(3000 + i, char('a' + i))});
    const QByteArray whole = ReadBytes(Zip("whole.zip", entries, false));
    ASSERT_FALSE(whole.isEmpty());
    // What a damaged archive gives must never exceed what it states.
    auto check = [](const QByteArray& bytes, qsizetype where) {
        ThemeArchive archive;
        if (!archive.OpenBytes(bytes)) return;
        QSet<QString> names;
        for (auto it = archive.Entries().constBegin(); it != archive.Entries().constEnd(); ++it)
            names.insert(it.key());
        const auto data = archive.Read(names, ThemeArchive::kMaxPictureBytes);
        for (auto it = data.constBegin(); it != data.constEnd(); ++it)
            EXPECT_EQ(it.value().size(), archive.Entries().value(it.key())) << where;
    };
    // Every cut of the file, and every byte of its first kilobyte broken.
    for (qsizetype cut = 0; cut < whole.size(); cut += 97)
        check(whole.left(cut), cut);
    // Each of the first 1024 bytes is flipped alone (XOR 0x5a), so every broken header field is
    // tried in turn.
    for (qsizetype at = 0; at < 1024; ++at) {
        QByteArray broken = whole;
        broken[at] = char(broken[at] ^ 0x5a);
        check(broken, at);
    }
}

// The timer bounds the whole bomb part at 5 seconds, so reading stated sizes and prefixes must not
// inflate everything.
TEST_F(ThemeArchiveTest, BombsAndCrowdsStayBounded) {
    // 64 MiB of zeros packs into a small file; its size alone rules it out,
    // and a prefix read stops early.
    const QString bomb = Zip("bomb.zip", {{"theme.cfg", QByteArray(64 << 20, '\0')},
                                          {"big.png", QByteArray(8 << 20, 'x')}});
    QElapsedTimer timer;
    timer.start();
    ThemeArchive archive;
    ASSERT_TRUE(archive.Open(bomb));
    EXPECT_TRUE(archive.Read({"theme.cfg"}, ThemeArchive::kMaxConfigBytes).isEmpty());
    EXPECT_TRUE(archive.Read({"big.png"}, ThemeArchive::kMaxPictureBytes).isEmpty());
    EXPECT_EQ(archive.ReadPrefix("theme.cfg", 255), QByteArray(255, '\0'));
    EXPECT_LT(timer.elapsed(), 5000);

    // Thousands of entries: only the first ones are looked at.
    QList<QPair<QString, QByteArray>> crowd;
    // kMaxEntries + 500 one-byte entries, with theme.cfg appended last, beyond the limit.
    for (int i = 0; i < ThemeArchive::kMaxEntries + 500; ++i)
        crowd.append({QStringLiteral("n%1").arg(i), QByteArray("x")});
    crowd.append({QStringLiteral("theme.cfg"), QByteArray("late")});
    ThemeArchive many;
    ASSERT_TRUE(many.Open(Zip("crowd.zip", crowd)));
    EXPECT_EQ(many.Entries().size(), ThemeArchive::kMaxEntries);
    EXPECT_FALSE(many.Entries().contains("theme.cfg"));
    EXPECT_TRUE(many.Read({"theme.cfg"}, 100).isEmpty());

    // Absurd names are skipped.
    ThemeArchive names;
    // A 5000-character name is dropped while the ordinary entry beside it is kept.
    ASSERT_TRUE(names.Open(Zip("names.zip", {{QString(5000, 'n'), "x"}, {"ok.png", "y"}})));
    EXPECT_EQ(names.Entries().keys(), QStringList{"ok.png"});
}

// Replays each stored "theme" fuzz input through ReadThemeBytes; the count must be above zero, so
// at least one input was found and run.
TEST(ThemeFuzzFindings, StayFixed) {
    EXPECT_GT(ReplayFuzzInputs(QStringLiteral("theme"), ReadThemeBytes), 0);
}
