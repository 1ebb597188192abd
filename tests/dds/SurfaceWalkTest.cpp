// The walk over every surface of a texture: its order (item, face, level),
// which surfaces a cut-short file lacks, how they are named, and volumes whose
// smaller levels hold fewer slices.

#include "DdsBuilder.h"
#include "dds/DdsReader.h"
#include "dds/Surfaces.h"

#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Packs the item and face into red as item*10+face, and the level into green, so every surface's
// solid colour differs; for example, item 1, face 3, level 2 gives qRgb(13, 2, 0).
QRgb Grey(int item, int face, int level) {
    return qRgb(item * 10 + face, level, 0);
}

// Records what one walk reports, so each test can compare plain lists and counts.
struct Walked {
    QStringList names;   // of the surfaces given, in order
    QStringList sizes;   // "W x H" of each
    QStringList missing; // MissingNames()
    uint64_t total = 0, missed = 0;
    QString error;
};

// Opens a SurfaceWalk over the bytes in memory and calls Next until it returns false, noting each
// surface's name and canvas size. After the loop it reads Total, Missing and MissingNames. The
// source is a local that outlives the walk.
Walked Walk(const QByteArray& file, dds::CubeLayout cube = dds::CubeLayout::First) {
    const dds::MemorySource source(reinterpret_cast<const uint8_t*>(file.constData()),
                                   size_t(file.size()));
    dds::SurfaceWalk walk;
    dds::Request request;
    request.selection.cube = cube;
    request.selection.mip = 7; // ignored by the walk
    Walked w;
    // If Open fails, only the error is set and the lists stay empty, which is why the tests first
    // assert that the error is empty.
    if (!walk.Open(source, request, &w.error)) return w;
    dds::Selection s;
    dds::Info info;
    while (walk.Next(&s, &info)) {
        w.names << walk.NameOf(s);
        // The canvas size is that of the assembled picture. A 4 x 4 cube as a cross gives 16 x 12
        // (four faces across, three down), and a 2 x 2 cube as a strip gives 12 x 2 (six faces
        // side by side).
        w.sizes << QStringLiteral("%1 x %2").arg(info.CanvasWidth()).arg(info.CanvasHeight());
    }
    w.total = walk.Total();
    w.missed = walk.Missing();
    w.missing = walk.MissingNames();
    return w;
}

// Bytes of the header of a solid-colour texture (DX10 for arrays).
int HeaderBytes(uint32_t items) {
    // The 20 extra bytes are the DX10 header (148 = 128 + 20), so callers can turn a count of data
    // bytes into a whole file length.
    return items > 1 ? 148 : 128;
}

} // namespace

TEST(SurfaceWalk, OrderNamesAndSizes) {
    const struct {
        const char* name;
        QByteArray file;
        dds::CubeLayout cube;
        QStringList names;
        QStringList sizes;
    } cases[] = {
        {"one picture",
         DdsSolidSurfaces(8, 4, 1, 1, false, Grey),
         dds::CubeLayout::First,
         {"the picture"},
         {"8 x 4"}},
        {"a chain",
         DdsSolidSurfaces(8, 4, 4, 1, false, Grey),
         dds::CubeLayout::First,
         {"mip 0", "mip 1", "mip 2", "mip 3"},
         {"8 x 4", "4 x 2", "2 x 1", "1 x 1"}},
        {"an array",
         DdsSolidSurfaces(4, 4, 2, 3, false, Grey),
         dds::CubeLayout::First,
         {"item 0 mip 0", "item 0 mip 1", "item 1 mip 0", "item 1 mip 1", "item 2 mip 0",
          "item 2 mip 1"},
         {"4 x 4", "2 x 2", "4 x 4", "2 x 2", "4 x 4", "2 x 2"}},
        {"a cube",
         DdsSolidSurfaces(4, 4, 1, 1, true, Grey),
         dds::CubeLayout::First,
         {"face px", "face nx", "face py", "face ny", "face pz", "face nz"},
         {"4 x 4", "4 x 4", "4 x 4", "4 x 4", "4 x 4", "4 x 4"}},
        {"a cube as crosses",
         DdsSolidSurfaces(4, 4, 2, 1, true, Grey),
         dds::CubeLayout::Cross,
         {"mip 0", "mip 1"},
         {"16 x 12", "8 x 6"}},
        {"a cube array as strips",
         DdsSolidSurfaces(2, 2, 1, 2, true, Grey),
         dds::CubeLayout::Strip,
         {"cube 0", "cube 1"},
         {"12 x 2", "12 x 2"}},
        {"a cube array face by face",
         DdsSolidSurfaces(2, 2, 2, 2, true, Grey),
         dds::CubeLayout::First,
         {"cube 0 face px mip 0", "cube 0 face px mip 1", "cube 0 face nx mip 0",
          "cube 0 face nx mip 1", "cube 0 face py mip 0", "cube 0 face py mip 1",
          "cube 0 face ny mip 0", "cube 0 face ny mip 1", "cube 0 face pz mip 0",
          "cube 0 face pz mip 1", "cube 0 face nz mip 0", "cube 0 face nz mip 1",
          "cube 1 face px mip 0", "cube 1 face px mip 1", "cube 1 face nx mip 0",
          "cube 1 face nx mip 1", "cube 1 face py mip 0", "cube 1 face py mip 1",
          "cube 1 face ny mip 0", "cube 1 face ny mip 1", "cube 1 face pz mip 0",
          "cube 1 face pz mip 1", "cube 1 face nz mip 0", "cube 1 face nz mip 1"},
         {}},
    };
    // An empty sizes list skips the size check. This is used for the cube array, whose 24 surfaces
    // are compared by name only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Walked w = Walk(c.file, c.cube);
        ASSERT_TRUE(w.error.isEmpty()) << w.error.toStdString();
        EXPECT_EQ(w.names, c.names);
        if (!c.sizes.isEmpty()) {
            EXPECT_EQ(w.sizes, c.sizes);
        }
        // With Cross or Strip layouts, Total counts one assembled surface per level or per cube,
        // not one per face.
        EXPECT_EQ(w.total, uint64_t(c.names.size()));
        EXPECT_EQ(w.missed, 0u);
    }
}

// Each Selection that Next yields is handed straight back to Decode. Reading pixel (0, 0) against
// Grey then shows that the walk and the decoder agree on which surface a selection means.
TEST(SurfaceWalk, EachSurfaceDecodesToItsOwnColour) {
    const QByteArray file = DdsSolidSurfaces(4, 4, 3, 2, true, Grey);
    const dds::MemorySource source(reinterpret_cast<const uint8_t*>(file.constData()),
                                   size_t(file.size()));
    dds::SurfaceWalk walk;
    QString error;
    ASSERT_TRUE(walk.Open(source, {}, &error));
    dds::Selection s;
    dds::Info info;
    int seen = 0;
    while (walk.Next(&s, &info)) {
        dds::Options options;
        options.request.selection = s;
        FIBITMAP* dib = dds::Decode(source, &error, options);
        ASSERT_NE(dib, nullptr) << error.toStdString();
        RGBQUAD c{};
        FreeImage_GetPixelColor(dib, 0, 0, &c);
        EXPECT_EQ(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue), Grey(int(s.layer), s.face, int(s.mip)))
            << walk.NameOf(s).toStdString();
        FreeImage_Unload(dib);
        ++seen;
    }
    // 2 cubes, 6 faces and 3 levels give 36 surfaces, one per face.
    EXPECT_EQ(seen, 2 * 6 * 3);
}

// Worked example for the third case: 151 data bytes hold item 0 whole (84 bytes) and item 1 mip 0,
// which ends at 148. Item 1 mip 1 would end at 164, so 4 surfaces are given and 5 missed.
TEST(SurfaceWalk, ACutShortFileGivesWhatItHolds) {
    // Items of 4 x 4 with three levels: 64 + 16 + 4 bytes a chain, 84 in all.
    const struct {
        const char* name;
        int bytes; // past the header
        int given;
        uint64_t missed;
        QStringList missing;
    } cases[] = {
        {"whole", 3 * 84, 9, 0, {}},
        {"one byte short", 3 * 84 - 1, 8, 1, {"item 2 mip 2"}},
        {"inside the second item",
         84 + 64 + 3,
         4,
         5,
         {"item 1 mip 1", "item 1 mip 2", "item 2 mip 0", "item 2 mip 1", "item 2 mip 2"}},
        {"before the first surface ends",
         10,
         0,
         9,
         {"item 0 mip 0", "item 0 mip 1", "item 0 mip 2", "item 1 mip 0", "item 1 mip 1",
          "item 1 mip 2"}}, // the first few by name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the total file length, so the header size is added to turn c.bytes
        // into a cut point.
        const Walked w = Walk(DdsSolidSurfaces(4, 4, 3, 3, false, Grey, HeaderBytes(3) + c.bytes));
        ASSERT_TRUE(w.error.isEmpty()) << w.error.toStdString();
        EXPECT_EQ(w.names.size(), c.given);
        EXPECT_EQ(w.total, 9u);
        EXPECT_EQ(w.missed, c.missed);
        EXPECT_EQ(w.missing, c.missing);
    }
    // A header that names four billion items over a few bytes is answered at
    // once: the first missing item ends the walk.
    QByteArray huge = DdsSolidSurfaces(4, 4, 1, 2, false, Grey);
    // Offset 12 within the DX10 header, which starts at 128, is its array-size field. Setting it
    // to 0xFFFFFFFF claims that many items while only two are stored.
    for (int i = 0; i < 4; ++i)
        huge[128 + 12 + i] = char(0xFF);
    const Walked w = Walk(huge);
    EXPECT_EQ(w.names.size(), 2);
    EXPECT_EQ(w.total, 0xFFFFFFFFull);
    EXPECT_EQ(w.missed, 0xFFFFFFFFull - 2);
}

TEST(SurfaceWalk, AVolumeSlicesLevelByLevel) {
    // 4 x 4 x 4 BGRA with three levels: 4, 2 and 1 slices, level by level in
    // the file.
    QByteArray file = DdsHeader(4, 4, Bgra32Format(), 0, 3);
    // Writes v little-endian at a byte offset, overwriting fields that DdsHeader produced.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(8, 0x80000f | 0x1000); // flags: depth too
    put32(24, 4);                // depth
    put32(112, 0x200000);        // caps2: volume
    // Slice sizes are 64, 16 and 4 bytes at BGRA's four bytes a pixel. The data is 256 + 32 + 4 =
    // 292 bytes, with 4, 2 and 1 slices per level.
    const int levels[3] = {4 * 64, 2 * 16, 1 * 4};
    file += QByteArray(levels[0] + levels[1] + levels[2], '\x40');
    Walked w = Walk(file);
    // The walk goes slice by slice and lists, for each slice, only the levels deep enough to hold
    // it. Slice 1 reaches mip 1, while slices 2 and 3 exist only at mip 0.
    EXPECT_EQ(w.names,
              (QStringList{"slice 0 mip 0", "slice 0 mip 1", "slice 0 mip 2", "slice 1 mip 0",
                           "slice 1 mip 1", "slice 2 mip 0", "slice 3 mip 0"}));
    EXPECT_EQ(w.total, 7u);
    // Without the last level, only its one slice is missing, though the walk
    // meets it first.
    w = Walk(file.left(file.size() - 4));
    EXPECT_EQ(w.names, (QStringList{"slice 0 mip 0", "slice 0 mip 1", "slice 1 mip 0",
                                    "slice 1 mip 1", "slice 2 mip 0", "slice 3 mip 0"}));
    EXPECT_EQ(w.missing, QStringList{"slice 0 mip 2"});
}
