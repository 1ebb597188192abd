// "--info" and the texture choices as a user meets them on the command line.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tarvix::test;

TEST(TextureInfo, DescribesEveryFileAndSaysWhichConvert) {
    Sandbox box;
    QDir(box.Path()).mkpath("tex/sub");
    QByteArray mips = DdsDxt5(TestPicture(16, 16)).left(128);
    for (int side : {16, 8, 4, 2, 1})
        mips += DdsDxt5(TestPicture(side, side)).mid(128);
    mips[28] = 5; // mip levels
    ASSERT_TRUE(WriteBytes(box.Path("tex/sky.dds"), mips));
    ASSERT_TRUE(WriteBytes(box.Path("tex/sub/cut.dds"), mips.left(128 + 100)));
    ProcessResult r = box.Run({"--info", box.Path("tex")});
    // The cut-short file would not convert: status 1 for the run.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QString expected = box.Path("tex/sky.dds") +
                             "\n  size: 16 x 16\n  format: DXT5 (FourCC 'DXT5')\n  mip levels: 5\n"
                             "  surfaces: one picture\n  alpha: straight\n  flags: none\n"
                             "  file bytes: 496, the header describes 496\n  converts: yes\n";
    EXPECT_TRUE(r.out.contains(expected)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  file bytes: 228, the header describes 496\n"
                               "  converts: no: truncated DDS data: 256 bytes expected, 100 "
                               "present\n"))
        << r.out.toStdString();
    // The options beside the files judge them, wherever they stand.
    const struct {
        QStringList args;
        int status;
        const char* says; // in the description, or on standard error for status 2
    } cases[] = {
        {{"--info", box.Path("tex/sky.dds")}, 0, "  converts: yes\n"},
        {{"--info", "--dds-mip=4", box.Path("tex/sky.dds")}, 0, "  converts: yes\n"},
        {{"--info", box.Path("tex/sky.dds"), "--dds-mip=5"},
         1,
         "  converts: no: the texture has 5 mip levels (0..4)\n"},
        {{"--info", "--dds-layer=1", box.Path("tex/sky.dds")},
         1,
         "  converts: no: the texture has 1 array item (0)\n"},
        {{"--info", "--dds-mip=20", box.Path("tex/sky.dds")},
         2,
         "Error: Invalid dds-mip value\n  20 is outside 0..15\n"},
        {{"--info", "--dds-surfaces=all", box.Path("tex/sky.dds")},
         0,
         "  surfaces written: 5 of 5\n    mip 0: 16 x 16\n    mip 1: 8 x 8\n    mip 2: 4 x 4\n"
         "    mip 3: 2 x 2\n    mip 4: 1 x 1\n  converts: yes\n"},
        // Under every surface the level chosen does not count.
        {{"--info", "--dds-surfaces=all", "--dds-mip=9", box.Path("tex/sky.dds")},
         0,
         "  converts: yes\n"},
        {{"--info", "--dds-surfaces=all", box.Path("tex/sub/cut.dds")},
         1,
         "  surfaces written: 0 of 5\n  surfaces missing: 5 (mip 0, mip 1, mip 2, mip 3, mip 4)\n"
         "  converts: no: truncated DDS data: 256 bytes expected, 100 present\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        r = box.Run(c.args);
        EXPECT_EQ(r.exitCode, c.status) << r.err.toStdString();
        EXPECT_TRUE((c.status == 2 ? r.err : r.out).contains(c.says))
            << r.out.toStdString() << r.err.toStdString();
    }
    // A file that is no texture at all: its reason, and status 1.
    ASSERT_TRUE(WriteBytes(box.Path("notes.dds"), "hello"));
    r = box.Run({"--info", box.Path("tex/sky.dds"), box.Path("notes.dds")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.out.endsWith(box.Path("notes.dds") +
                       "\n  converts: no: not a DDS file: it does not begin with \"DDS \"\n"))
        << r.out.toStdString();
    // Converting a level the file does not have names what it has.
    r = box.Run({"-q", "-i", box.Path("tex/sky.dds"), "-o", box.Path(), "--dds-mip=7"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "Error: " + box.Path("tex/sky.dds") + ": the texture has 5 mip levels (0..4)\n");
    r = box.Run({"-q", "-i", box.Path("tex/sky.dds"), "-o", box.Path(), "--dds-mip=4"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(InspectJpeg(box.Path("sky.jpg")).width, 1);
}
