// Every surface of a texture out in one run: cube faces one by one and as
// crosses, array items and levels, a cut-short chain, the names they take with
// and without the surface placeholders, and what the run says of them.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tarvix::test;

namespace {

// A colour for each face, darker level by level.
QRgb FaceColour(int item, int face, int level) {
    // Six base colours, one per face, in the same order as kFaces; each face is strong in a
    // different mix of channels, so Near with a tolerance of 12 cannot mistake one face for
    // another.
    static const QRgb faces[6] = {qRgb(230, 30, 30),  qRgb(30, 230, 30),  qRgb(30, 30, 230),
                                  qRgb(230, 230, 30), qRgb(230, 30, 230), qRgb(30, 230, 230)};
    const QRgb c = faces[face];
    // Darkens by 12 percent per level and 5 per item. For example, level 2 of item 0 gives k = 76,
    // so 230 becomes 174 and 30 becomes 22 after the integer division.
    const int k = 100 - 12 * level - 5 * item; // percent
    return qRgb(qRed(c) * k / 100, qGreen(c) * k / 100, qBlue(c) * k / 100);
}

// A colour for each array item and level.
QRgb ItemColour(int item, int, int level) {
    // Item 0 at level 0 gives (40, 200, 120), and item 2 at level 1 gives (180, 150, 120). The
    // unnamed face parameter keeps the same signature as FaceColour, so either can be passed to
    // DdsSolidSurfaces.
    return qRgb(40 + 70 * item, 200 - 50 * level, 120);
}

bool Near(QRgb a, QRgb b, int tolerance = 12) {
    // Each channel is compared on its own, and all three must lie within the tolerance. JPEG is
    // lossy, so exact equality would not hold.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string Hex(QRgb c) {
    // Masking with 0xFFFFFF drops the alpha byte. There is no zero padding, so (0, 0, 200) prints
    // as "c8".
    return QString::number(c & 0xFFFFFF, 16).toStdString();
}

// Face order +X, -X, +Y, -Y, +Z, -Z. The faces colour table, the cross cell table and the expected
// names all index by this same position.
const char* const kFaces[6] = {"px", "nx", "py", "ny", "pz", "nz"};

class SurfacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(box.Path()).mkpath("tex"));
        ASSERT_TRUE(QDir(box.Path()).mkpath("out"));
        // A 16 x 16 cube with five levels (16, 8, 4, 2 and 1 pixels wide) and one item: 6 faces by
        // 5 levels gives the 30 surfaces the tests expect.
        ASSERT_TRUE(
            WriteBytes(box.Path("tex/sky.dds"), DdsSolidSurfaces(16, 16, 5, 1, true, FaceColour)));
    }
    QStringList Outputs() const {
        // Files only, sorted by name, so folders made under out are ignored and the result can be
        // compared with a sorted list.
        QStringList names = QDir(box.Path("out")).entryList(QDir::Files, QDir::Name);
        return names;
    }
    Sandbox box;
};

} // namespace

TEST_F(SurfacesTest, ACubesFacesAndLevelsOneByOne) {
    const ProcessResult r =
        box.Run({"-q", "-i", box.Path("tex/sky.dds"), "-o", box.Path("out"), "--dds-surfaces=all"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QStringList expected;
    for (int face = 0; face < 6; ++face)
        for (int level = 0; level < 5; ++level)
            expected << QStringLiteral("sky_%1_mip%2.jpg").arg(kFaces[face]).arg(level);
    // Sorted to match the order Outputs returns.
    expected.sort();
    ASSERT_EQ(Outputs(), expected);
    for (int face = 0; face < 6; ++face)
        for (int level = 0; level < 5; ++level) {
            const QImage jpeg(box.Path("out/") +
                              QStringLiteral("sky_%1_mip%2.jpg").arg(kFaces[face]).arg(level));
            // The width halves with each level, and 16 >> 4 is 1. For that 1 x 1 picture the
            // centre pixel is (0, 0).
            ASSERT_EQ(jpeg.width(), 16 >> level) << kFaces[face] << level;
            const QRgb seen = jpeg.pixel(jpeg.width() / 2, jpeg.height() / 2);
            EXPECT_TRUE(Near(seen, FaceColour(0, face, level)))
                << kFaces[face] << " mip " << level << ": " << Hex(seen) << " for "
                << Hex(FaceColour(0, face, level));
        }
}

TEST_F(SurfacesTest, ACubeAsCrossesOneALevel) {
    const ProcessResult r = box.Run({"-q", "-i", box.Path("tex/sky.dds"), "-o", box.Path("out"),
                                     "--dds-surfaces=all", "--dds-cube=cross"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // In cross mode the six faces of a level share one file, so there is one file per level and no
    // face in the name.
    ASSERT_EQ(Outputs(), (QStringList{"sky_mip0.jpg", "sky_mip1.jpg", "sky_mip2.jpg",
                                      "sky_mip3.jpg", "sky_mip4.jpg"}));
    // The cells of the cross: +Y above, -X +Z +X -Z across, -Y below.
    const int cell[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
    // Checks levels 0 to 2 only, where a cell is 16, 8 or 4 pixels wide.
    for (int level = 0; level < 3; ++level) {
        const QImage cross(box.Path("out/sky_mip%1.jpg").arg(level));
        const int side = 16 >> level;
        // Four cells across and three down. Level 1, for example, gives 32 x 24.
        ASSERT_EQ(cross.size(), QSize(4 * side, 3 * side)) << level;
        for (int face = 0; face < 6; ++face) {
            // Samples the centre of the face's cell. For +X (cell {2, 1}) at level 0 that is x = 2
            // * 16 + 8 = 40 and y = 24.
            const QRgb seen =
                cross.pixel(cell[face][0] * side + side / 2, cell[face][1] * side + side / 2);
            EXPECT_TRUE(Near(seen, FaceColour(0, face, level)))
                << kFaces[face] << " mip " << level << ": " << Hex(seen);
        }
    }
}

TEST_F(SurfacesTest, NamesFromTheMaskAndItsPlaceholders) {
    // An 8 x 8 array of three items with two levels each and no cube: six surfaces.
    ASSERT_TRUE(
        WriteBytes(box.Path("tex/terrain.dds"), DdsSolidSurfaces(8, 8, 2, 3, false, ItemColour)));
    const struct {
        QStringList options;
        QString texture;
        QStringList names;
    } cases[] = {
        // The placeholders name the surfaces: no suffix.
        {{"--dds-surfaces=all", "--filename-mask=%filename%-%face%-%mip%.%ext%"},
         "sky",
         {"sky-nx-0.jpg", "sky-nx-1.jpg", "sky-nx-2.jpg", "sky-nx-3.jpg", "sky-nx-4.jpg",
          "sky-ny-0.jpg", "sky-ny-1.jpg", "sky-ny-2.jpg", "sky-ny-3.jpg", "sky-ny-4.jpg",
          "sky-nz-0.jpg", "sky-nz-1.jpg", "sky-nz-2.jpg", "sky-nz-3.jpg", "sky-nz-4.jpg",
          "sky-px-0.jpg", "sky-px-1.jpg", "sky-px-2.jpg", "sky-px-3.jpg", "sky-px-4.jpg",
          "sky-py-0.jpg", "sky-py-1.jpg", "sky-py-2.jpg", "sky-py-3.jpg", "sky-py-4.jpg",
          "sky-pz-0.jpg", "sky-pz-1.jpg", "sky-pz-2.jpg", "sky-pz-3.jpg", "sky-pz-4.jpg"}},
        {{"--dds-surfaces=all"},
         "terrain",
         {"terrain_0_mip0.jpg", "terrain_0_mip1.jpg", "terrain_1_mip0.jpg", "terrain_1_mip1.jpg",
          "terrain_2_mip0.jpg", "terrain_2_mip1.jpg"}},
        // Named by the mask's placeholders alone, with no suffix.
        {{"--dds-surfaces=all", "--filename-mask=l%layer%-m%mip%.%ext%"},
         "terrain",
         {"l0-m0.jpg", "l0-m1.jpg", "l1-m0.jpg", "l1-m1.jpg", "l2-m0.jpg", "l2-m1.jpg"}},
        // One surface: the placeholders give the chosen one's values.
        {{"--dds-mip=1", "--dds-layer=2", "--filename-mask=%filename%_%mip%_%layer%_%face%.%ext%"},
         "terrain",
         {"terrain_1_2_.jpg"}},
        {{"--dds-mip=3", "--filename-mask=%filename%_%mip%_%face%.%ext%"}, "sky", {"sky_3_px.jpg"}},
        {{"--dds-cube=strip", "--filename-mask=%filename%_%face%.%ext%"}, "sky", {"sky_.jpg"}},
        // A texture of one surface under "all" keeps its plain name.
        {{"--dds-surfaces=all", "--dds-mip=4"}, "flat", {"flat.jpg"}},
    };
    // Written before the loop because the last case reads it. It has one item and one level.
    ASSERT_TRUE(
        WriteBytes(box.Path("tex/flat.dds"), DdsSolidSurfaces(8, 8, 1, 1, false, ItemColour)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // The folder is emptied and made again, so Outputs lists only this case's files.
        QDir(box.Path("out")).removeRecursively();
        ASSERT_TRUE(QDir(box.Path()).mkpath("out"));
        const ProcessResult r = box.Run(
            QStringList{"-q", "-i", box.Path("tex/") + c.texture + ".dds", "-o", box.Path("out")} +
            c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The names in each case are listed in sorted order, since Outputs sorts them.
        EXPECT_EQ(Outputs(), c.names);
    }
}

TEST_F(SurfacesTest, ACutShortArrayIsWrittenAsFarAsItGoesWithOneWarning) {
    // Three items of 8 x 8 with two levels (256 + 64 bytes each): the file
    // ends inside item 1's second level.
    const QString cut = box.Path("tex/cut.dds");
    // Each item takes 320 bytes, so 148 + 320 covers item 0, 256 covers item 1's first level, and
    // 10 bytes of its 64-byte second level remain.
    ASSERT_TRUE(
        WriteBytes(cut, DdsSolidSurfaces(8, 8, 2, 3, false, ItemColour, 148 + 320 + 256 + 10)));
    const QString report = box.Path("report.json");
    const ProcessResult r = box.Run(
        {"-q", "-i", cut, "-o", box.Path("out"), "--dds-surfaces=all", "--report=" + report});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Item 0 whole, plus item 1's first level. The surfaces come out in the same order as the
    // file's data.
    EXPECT_EQ(Outputs(), (QStringList{"cut_0_mip0.jpg", "cut_0_mip1.jpg", "cut_1_mip0.jpg"}));
    EXPECT_EQ(r.err, "Warning: " + cut +
                         ": the file is cut short: 3 of its 6 surfaces are missing and skipped "
                         "(item 1 mip 1, item 2 mip 0, item 2 mip 1)\n");
    for (const QString& name : Outputs()) {
        // "cut_0_mip0.jpg" has its item digit at index 4 and its level digit at index 9. This
        // reading only works while both are single digits.
        const int item = name.mid(4, 1).toInt(), level = name.mid(9, 1).toInt();
        const QImage jpeg(box.Path("out/") + name);
        // Each surface is one solid colour, so the corner pixel is enough to check it.
        EXPECT_TRUE(Near(jpeg.pixel(0, 0), ItemColour(item, 0, level))) << name.toStdString();
    }
    // The report: one line for the texture, every file written, the warning.
    const QJsonObject o = QJsonDocument::fromJson(ReadBytes(report).trimmed()).object();
    EXPECT_EQ(o["status"].toString(), "converted");
    EXPECT_EQ(o["outputs"].toArray().size(), 3);
    // "output" names the first file written, while "outputs" lists all three.
    EXPECT_EQ(o["output"].toString(), box.Path("out/cut_0_mip0.jpg"));
    EXPECT_TRUE(o["warning"].toString().startsWith("the file is cut short"));
    qint64 bytes = 0;
    for (const QString& name : Outputs())
        bytes += QFileInfo(box.Path("out/") + name).size();
    // "bytes" is the total size of every file written for the texture.
    EXPECT_EQ(o["bytes"].toInteger(), bytes);
    // Without its first surface there is nothing to write: the texture fails
    // with the reason a single surface gives.
    ASSERT_TRUE(WriteBytes(cut, DdsSolidSurfaces(8, 8, 2, 3, false, ItemColour, 148 + 100)));
    const ProcessResult none =
        box.Run({"-q", "-i", cut, "-o", box.Path("none"), "--dds-surfaces=all"}, box.Path());
    EXPECT_EQ(none.exitCode, 2) << "the output folder does not exist: " << none.err.toStdString();
    ASSERT_TRUE(QDir(box.Path()).mkpath("none"));
    const ProcessResult nothing =
        box.Run({"-q", "-i", cut, "-o", box.Path("none"), "--dds-surfaces=all"});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(nothing.err.contains(": truncated DDS data: 256 bytes expected, 100 present\n"))
        << nothing.err.toStdString();
    // A failed texture leaves no partial file behind.
    EXPECT_TRUE(QDir(box.Path("none")).isEmpty());
}

TEST_F(SurfacesTest, TexturesCountOnceAndNumberOnce) {
    // Two items with two levels each: four surfaces, alongside sky's thirty.
    ASSERT_TRUE(
        WriteBytes(box.Path("tex/terrain.dds"), DdsSolidSurfaces(8, 8, 2, 2, false, ItemColour)));
    const ProcessResult r =
        box.Run({"-i", box.Path("tex"), "-o", box.Path("out"), "--dds-surfaces=all",
                 "--filename-mask=%n%.%ext%", "--jobs=2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Files converted: 2 of 2")) << r.out.toStdString();
    QStringList expected;
    for (const char* face : kFaces)
        for (int level = 0; level < 5; ++level)
            expected << QStringLiteral("00001_%1_mip%2.jpg").arg(face).arg(level);
    // terrain takes number 2, and sky takes number 1.
    expected << "00002_0_mip0.jpg"
             << "00002_0_mip1.jpg"
             << "00002_1_mip0.jpg"
             << "00002_1_mip1.jpg";
    expected.sort();
    EXPECT_EQ(Outputs(), expected);
    // Runs again over the same names keep every output that stands: each
    // texture is counted once as kept.
    for (int run = 0; run < 2; ++run) {
        const ProcessResult again = box.Run({"-i", box.Path("tex"), "-o", box.Path("out"),
                                             "--dds-surfaces=all", "--existing=skip"});
        EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
        // Each texture is counted once, whether it wrote thirty surfaces or four.
        EXPECT_TRUE(again.out.contains(run == 0 ? "Files converted: 2 of 2\n"
                                                : "Files converted: 0 of 2, skipped: 2"))
            << again.out.toStdString();
    }
}

TEST_F(SurfacesTest, StandardOutputTakesOnePicture) {
    ProcessResult r =
        box.Run({"-q", "-i", box.Path("tex/sky.dds"), "-o", "-", "--dds-surfaces=all"}, box.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("the texture holds 30 surfaces and standard output takes one "
                               "picture"))
        << r.err.toStdString();
    ASSERT_TRUE(
        WriteBytes(box.Path("tex/flat.dds"), DdsSolidSurfaces(8, 8, 1, 1, false, ItemColour)));
    // A texture of one surface goes through as it would under "one".
    r = RunProgram("/bin/sh",
                   {"-c", "exec \"$0\" -q -i \"$1\" -o - --dds-surfaces=all > \"$2\"",
                    TarvixBinary(), box.Path("tex/flat.dds"), box.Path("flat.jpg")},
                   box.Path(), box.Environment());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The single 8 x 8 surface arrives whole.
    EXPECT_EQ(QImage(box.Path("flat.jpg")).size(), QSize(8, 8));
}
