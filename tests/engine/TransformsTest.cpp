/*
 * Tests for the picture steps: rotation, resize sizing, flips, the rescale split over cores, and
 * the reduction made while a texture is decoded. Helpers build small test pictures, read pixels
 * top-down, and run one resize to report only the size that comes out. The rotation and resize
 * steps take ownership of the bitmap they are given and return either that same bitmap or a new
 * one, so each test unloads only what they return. The rescale and decode tests compare against a
 * reference: the image library's own rescale, or the whole decode passed through the resize step.
 */
#include "DdsBuilder.h"
#include "TestSupport.h"
#include "engine/PixelStore.h"
#include "engine/Steps.h"

#include <QTemporaryDir>

#include <QElapsedTimer>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// A 24-bit picture filled with one colour, then converted to 8 or 32 bits when asked. The default
// RGBQUAD is ordered blue, green, red, so it is pure red.
FIBITMAP* Make(int w, int h, int bpp = 24, RGBQUAD color = {0, 0, 255, 0}) {
    FIBITMAP* dib = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            FreeImage_SetPixelColor(dib, unsigned(x), unsigned(y), &color);
    if (bpp == 24) return dib;
    FIBITMAP* other = bpp == 8 ? FreeImage_ConvertTo8Bits(dib) : FreeImage_ConvertTo32Bits(dib);
    FreeImage_Unload(dib);
    return other;
}

// Every setting at its default, so each test changes only the switches it checks.
Settings Base() {
    Settings s;
    ResetSettings(s, true);
    return s;
}

struct Size {
    unsigned w, h;
    bool operator==(const Size&) const = default;
};

Size SizeOf(FIBITMAP* dib) {
    return {FreeImage_GetWidth(dib), FreeImage_GetHeight(dib)};
}

// Resizes a fresh solid picture and returns the resulting size. The step owns the input and may
// hand that same bitmap back, so only its result is unloaded. A failed resize gives 0 x 0, which
// the tests use as a distinct outcome.
Size Resized(int w, int h, int tw, int th, bool keep, int type = 0, int unit = 0) {
    Settings s = Base();
    s.doImageResize = 1;
    s.imageWidth = tw;
    s.imageHeight = th;
    s.imageWidthUnit = s.imageHeightUnit = int8_t(unit);
    s.keepAspectRatio = keep;
    s.imageResizeType = int8_t(type);
    FIBITMAP* out = ApplyResize(Make(w, h), w, h, s);
    const Size size = out ? SizeOf(out) : Size{0, 0};
    if (out) FreeImage_Unload(out);
    return size;
}

// Pixels addressed as the picture is seen: row 0 at the top.
RGBQUAD Seen(FIBITMAP* dib, int x, int yFromTop) {
    RGBQUAD c{};
    // The image library stores rows bottom-up, so row 0 from the top is row height-1 in its own
    // terms.
    FreeImage_GetPixelColor(dib, unsigned(x), FreeImage_GetHeight(dib) - 1 - unsigned(yFromTop),
                            &c);
    return c;
}

bool IsRed(const RGBQUAD& c) {
    // Loose limits, so a filtered or rotated mark still counts as red while white or blended
    // pixels do not.
    return c.rgbRed > 200 && c.rgbGreen < 60 && c.rgbBlue < 60;
}

// A white picture with a red mark: the whole top row, or a square of side 2r+1
// round (mx, my) counted from the top left.
FIBITMAP* Marked(int w, int h, int mx, int my, int r, bool topRow) {
    FIBITMAP* dib = Make(w, h, 24, {255, 255, 255, 0});
    RGBQUAD red{0, 0, 255, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool mark = topRow ? y == 0 : std::abs(x - mx) <= r && std::abs(y - my) <= r;
            // The row is flipped for the same reason as in Seen, so my counts from the top.
            if (mark) FreeImage_SetPixelColor(dib, unsigned(x), unsigned(h - 1 - y), &red);
        }
    return dib;
}

} // namespace

TEST(Rotation, OnlyAnglesFrom1To359) {
    Settings s = Base();
    s.doImageRotation = 1;
    // Each of these angles is a whole turn or lies outside 1..359, so the step must hand back the
    // very same bitmap. The result is therefore the only thing to unload.
    for (int angle : {0, 360, -90, 720}) {
        s.imageRotation = angle;
        FIBITMAP* in = Make(10, 6, 8);
        FIBITMAP* out = ApplyRotation(in, s);
        EXPECT_EQ(out, in) << angle;
        EXPECT_EQ(FreeImage_GetBPP(out), 8u); // untouched, even its depth
        FreeImage_Unload(out);
    }
    s.doImageRotation = 0;
    s.imageRotation = 90;
    FIBITMAP* in = Make(10, 6);
    // A valid angle is still ignored while rotation is switched off.
    EXPECT_EQ(ApplyRotation(in, s), in);
    FreeImage_Unload(in);
    // A null picture gives null rather than failing.
    EXPECT_EQ(ApplyRotation(nullptr, s), nullptr);
}

TEST(Rotation, SimpleEnlargesAndFillsTheCorners) {
    Settings s = Base();
    s.doImageRotation = 1;
    s.imageRotation = 90;
    FIBITMAP* out = ApplyRotation(Make(10, 6, 8), s);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(out), 24u); // made 24 bits first
    // A right-angle turn swaps the sides: 10 x 6 becomes 6 x 10.
    EXPECT_EQ(SizeOf(out), (Size{6, 10}));
    FreeImage_Unload(out);

    s.imageRotation = 45;
    s.imageRotationBackColor = "FF0000";
    out = ApplyRotation(Make(100, 100, 24, {255, 255, 255, 0}), s);
    ASSERT_NE(out, nullptr);
    // A 100 x 100 square turned 45 degrees needs about 141.4 pixels across to hold its diagonal.
    EXPECT_GT(FreeImage_GetWidth(out), 140u);
    RGBQUAD corner{};
    // A pixel near the corner lies outside the turned square, so it takes the back colour FF0000:
    // red 255, green 0. The centre still shows the white picture.
    FreeImage_GetPixelColor(out, 1, 1, &corner);
    EXPECT_EQ(corner.rgbRed, 255);
    EXPECT_EQ(corner.rgbGreen, 0);
    RGBQUAD centre{};
    FreeImage_GetPixelColor(out, FreeImage_GetWidth(out) / 2, FreeImage_GetHeight(out) / 2,
                            &centre);
    EXPECT_EQ(centre.rgbGreen, 255);
    FreeImage_Unload(out);
}

TEST(Rotation, PositiveAnglesTurnAntiClockwiseAsSeen) {
    Settings s = Base();
    s.doImageRotation = 1;
    s.imageRotation = 90;
    // The top edge of a 12 x 8 picture becomes its left edge.
    FIBITMAP* out = ApplyRotation(Marked(12, 8, 0, 0, 0, true), s);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(SizeOf(out), (Size{8, 12}));
    for (int y = 0; y < 12; ++y) {
        EXPECT_TRUE(IsRed(Seen(out, 0, y))) << y;
        EXPECT_FALSE(IsRed(Seen(out, 7, y))) << y;
    }
    FreeImage_Unload(out);

    // 270 takes the top edge to the right.
    s.imageRotation = 270;
    out = ApplyRotation(Marked(12, 8, 0, 0, 0, true), s);
    ASSERT_NE(out, nullptr);
    for (int y = 0; y < 12; ++y) {
        EXPECT_TRUE(IsRed(Seen(out, 7, y))) << y;
        EXPECT_FALSE(IsRed(Seen(out, 0, y))) << y;
    }
    FreeImage_Unload(out);
}

TEST(Rotation, NonRightAnglesTurnTheSameWayInBothModes) {
    // A mark 24 pixels above the centre of a 64 x 64 picture, turned by 30
    // degrees anti-clockwise, lands 12 pixels left of the centre and 20.8 above
    // it; turned the other way it would land 12 pixels right.
    for (int type : {0, 1}) {
        Settings s = Base();
        s.doImageRotation = 1;
        s.imageRotation = 30;
        s.imageRotationType = int8_t(type);
        s.imageRotationBackColor = "FFFFFF";
        FIBITMAP* out = ApplyRotation(Marked(64, 64, 32, 8, 3, false), s);
        ASSERT_NE(out, nullptr);
        const double cx = FreeImage_GetWidth(out) / 2.0, cy = FreeImage_GetHeight(out) / 2.0;
        const int x = int(std::lround(cx - 12)), mirrored = int(std::lround(cx + 12));
        // The mark's height above the centre after the turn is 24 x cos 30 = 20.8 pixels, and its
        // sideways shift is 24 x sin 30 = 12.
        const int y = int(std::lround(cy - 24 * std::cos(M_PI / 6)));
        EXPECT_TRUE(IsRed(Seen(out, x, y))) << "type " << type;
        EXPECT_FALSE(IsRed(Seen(out, mirrored, y))) << "type " << type;
        // The mark left its place above the centre.
        EXPECT_FALSE(IsRed(Seen(out, int(cx), int(cy) - 24))) << "type " << type;
        FreeImage_Unload(out);
    }
}

// The advanced type rotates within the original frame, whatever the angle. An unknown type returns
// the input unchanged.
TEST(Rotation, AdvancedKeepsTheSize) {
    Settings s = Base();
    s.doImageRotation = 1;
    s.imageRotation = 45;
    s.imageRotationType = 1;
    FIBITMAP* out = ApplyRotation(Make(100, 100, 32), s);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(SizeOf(out), (Size{100, 100}));
    FreeImage_Unload(out);
    s.imageRotationType = 5; // no such type: unrotated
    FIBITMAP* in = Make(10, 6, 24);
    EXPECT_EQ(ApplyRotation(in, s), in);
    FreeImage_Unload(in);
}

TEST(Rotation, HugePictureFailsCleanly) {
    Settings s = Base();
    s.doImageRotation = 1;
    s.imageRotation = 45;
    // Turning a 60000 x 2 picture by 45 degrees needs roughly 42000 x 42000 pixels. The step must
    // return null for it, not crash or hang.
    FIBITMAP* tall = FreeImage_Allocate(60000, 2, 24);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(ApplyRotation(tall, s), nullptr); // 42000 x 42000 would not fit
}

TEST(Resize, SizesFromUnitsAspectAndType) {
    EXPECT_EQ(Resized(1001, 600, 50, 50, false, 0, 1), (Size{500, 300})); // 500.5 -> 500
    EXPECT_EQ(Resized(800, 600, 400, 100, true), (Size{400, 300}));
    EXPECT_EQ(Resized(600, 800, 400, 100, true), (Size{75, 100}));
    // With type 1, a target smaller than the picture on one side is applied as given. A target
    // larger on both sides leaves the picture as it was.
    EXPECT_EQ(Resized(300, 200, 400, 100, false, 1), (Size{400, 100}));
    EXPECT_EQ(Resized(300, 200, 400, 300, false, 1), (Size{300, 200}));
    // A width of zero or less leaves the picture at its own size.
    EXPECT_EQ(Resized(300, 200, -5, 100, false), (Size{300, 200}));
    EXPECT_EQ(Resized(300, 200, 0, 100, false), (Size{300, 200}));
    EXPECT_EQ(Resized(300, 200, 100000, 100000, false), (Size{0, 0})); // fails, no hang
    // keep-aspect rounding is half away from zero: 201 x 100 -> 100 x 49.75 -> 50
    EXPECT_EQ(Resized(201, 100, 100, 1, true), (Size{100, 50}));
}

// The same bitmap comes back, not a copy, both when the target equals the picture's size and when
// resizing is off.
TEST(Resize, SameSizeIsUntouched) {
    Settings s = Base();
    s.doImageResize = 1;
    s.imageWidth = 30;
    s.imageHeight = 20;
    FIBITMAP* in = Make(30, 20);
    EXPECT_EQ(ApplyResize(in, 30, 20, s), in);
    s.doImageResize = 0;
    s.imageWidth = 5;
    EXPECT_EQ(ApplyResize(in, 30, 20, s), in);
    FreeImage_Unload(in);
}

TEST(Resize, UnitsAndFilters) {
    // Unit 0 passes the value through as pixels, and unit 1 is a percent of the base. An unknown
    // unit gives 0, and so does a product too large to hold, such as 2e9 x 2e9.
    EXPECT_EQ(ScaleByUnit(640, 0, 100), 640);
    EXPECT_EQ(ScaleByUnit(50, 1, 1001), 500);
    EXPECT_EQ(ScaleByUnit(50, 1, 1003), 502); // 501.5 -> 502, the even neighbour
    EXPECT_EQ(ScaleByUnit(50, 7, 1003), 0);
    EXPECT_EQ(ScaleByUnit(2000000000, 1, 2000000000), 0);
    EXPECT_EQ(ResizeFilter(0), FILTER_BOX);
    EXPECT_EQ(ResizeFilter(1), FILTER_BILINEAR);
    EXPECT_EQ(ResizeFilter(2), FILTER_BSPLINE);
    EXPECT_EQ(ResizeFilter(3), FILTER_BICUBIC);
    EXPECT_EQ(ResizeFilter(4), FILTER_CATMULLROM);
    EXPECT_EQ(ResizeFilter(5), FILTER_LANCZOS3);
    // Filter indices 0 to 5 map in order. An index outside that range falls back to bicubic.
    EXPECT_EQ(ResizeFilter(-1), FILTER_BICUBIC);
}

TEST(Flips, InPlace) {
    Settings s = Base();
    FIBITMAP* dib = Make(4, 3);
    RGBQUAD mark{1, 2, 3, 0};
    // The mark's red byte is 3, because RGBQUAD is ordered blue, green, red.
    FreeImage_SetPixelColor(dib, 0, 0, &mark); // bottom-left
    s.doImageFlipHorizontal = 1;
    ApplyFlips(dib, s);
    RGBQUAD c{};
    // After the horizontal flip, the bottom-left mark sits at the right end of the bottom row (x =
    // 3).
    FreeImage_GetPixelColor(dib, 3, 0, &c);
    EXPECT_EQ(c.rgbRed, 3);
    s.doImageFlipHorizontal = 0;
    s.doImageFlipVertical = 1;
    ApplyFlips(dib, s);
    // After the vertical flip, the mark moves to the top row (y = 2) of the 3-row picture.
    FreeImage_GetPixelColor(dib, 3, 2, &c);
    EXPECT_EQ(c.rgbRed, 3);
    FreeImage_Unload(dib);
    // The flip step must accept a null picture.
    ApplyFlips(nullptr, s);
}

namespace {

// A photograph-like picture (smooth gradients and noise) or hard edges (one-pixel
// lines and a checkerboard), at a depth.
FIBITMAP* Picture(int w, int h, bool edges, int bpp) {
    FIBITMAP* dib = FreeImage_Allocate(w, h, 24);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            BYTE* p = row + 3 * x;
            if (edges) {
                // A checkerboard of 7 x 5 cells, with solid lines every 31 columns and every 29
                // rows. These pure black-and-white steps are where filter weights on the wrong
                // pixel show most.
                const bool on = ((x / 7 + y / 5) % 2 == 0) || x % 31 == 0 || y % 29 == 0;
                p[0] = p[1] = p[2] = on ? 255 : 0;
            } else {
                p[0] = BYTE((x * 255) / w);
                p[1] = BYTE((y * 255) / h);
                // The smooth case uses ramps in blue and green, plus a wave with 4-bit noise in
                // red.
                p[2] = BYTE(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03) + (seed >> 28));
            }
        }
    }
    if (bpp == 24) return dib;
    // The 8-bit case is a greyscale conversion, so it is a single channel.
    FIBITMAP* other = bpp == 8 ? FreeImage_ConvertToGreyscale(dib) : FreeImage_ConvertTo32Bits(dib);
    FreeImage_Unload(dib);
    return other;
}

} // namespace

// The rescale on two cores gives the pixels of the image library's own rescale,
// for every filter the settings offer, down and up, on smooth and hard pictures.
TEST(Transforms, RescaleOnCoresMatchesTheWholeRescale) {
    struct Case {
        int w, h, tw, th, bpp;
    };
    const Case cases[] = {
        {2048, 1536, 1024, 768, 24}, // half
        {1200, 900, 1000, 750, 24},  // a period of five rows
        {600, 500, 1000, 900, 32},   // up
        {1500, 1100, 733, 1001, 8},  // no common period: one core
        {1024, 1024, 700, 700, 32},
    };
    // This covers all six resize filter indices the settings offer, 0 through 5.
    for (int filter = 0; filter <= 5; ++filter)
        for (const Case& c : cases)
            for (bool edges : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "filter " << filter << ", " << c.w << "x" << c.h << " to " << c.tw
                             << "x" << c.th << ", " << c.bpp << " bpp" << (edges ? ", edges" : ""));
                FIBITMAP* source = Picture(c.w, c.h, edges, c.bpp);
                const FREE_IMAGE_FILTER f = ResizeFilter(filter);
                FIBITMAP* expected = FreeImage_Rescale(source, c.tw, c.th, f);
                // Half the filters into the conversion's own memory.
                PixelStore store;
                // Odd filter indices pass a PixelStore and even ones pass null, so both ways of
                // getting memory are checked.
                FIBITMAP* got =
                    RescaleOnCores(source, c.tw, c.th, f, filter % 2 ? &store : nullptr);
                ASSERT_TRUE(expected && got);
                ASSERT_EQ(FreeImage_GetBPP(got), FreeImage_GetBPP(expected));
                ASSERT_EQ(SizeOf(got), SizeOf(expected));
                // Besides the pixels, the result must carry the same resolution as the reference.
                EXPECT_EQ(FreeImage_GetDotsPerMeterX(got), FreeImage_GetDotsPerMeterX(expected));
                int worst = 0, worstRow = -1;
                for (int y = 0; y < c.th; ++y) {
                    const BYTE* a = FreeImage_GetScanLine(expected, y);
                    const BYTE* b = FreeImage_GetScanLine(got, y);
                    // The check compares each byte of a row's pixels and records the row of the
                    // largest difference, to help find a misplaced band boundary.
                    for (unsigned i = 0; i < FreeImage_GetLine(got); ++i)
                        if (std::abs(int(a[i]) - int(b[i])) > worst) {
                            worst = std::abs(int(a[i]) - int(b[i]));
                            worstRow = y;
                        }
                }
                // Up to one level of difference is allowed against the library's rescale.
                EXPECT_LE(worst, 1) << "worst at row " << worstRow;
                FreeImage_Unload(source);
                FreeImage_Unload(expected);
                FreeImage_Unload(got);
            }
}

// A reduction made while the texture is decoded gives exactly the pixels of the
// whole decode through the resize step: for every filter, block and plain
// formats, with and without alpha, heights that end inside a block, and scales
// without a short period. What it declines is left to the whole decode.
TEST(Transforms, DecodedResizeIsTheWholeDecodeResized) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray (*make)(const QImage&);
        int w, h, percent, filter;
        bool opaque, streamed;
    };
    // Sizes such as 1030 or 1026 end partway through a 4-row block. Percentages 70 and 63 give
    // scales without a short period.
    const Case cases[] = {
        {"dxt1", DdsDxt1, 1030, 1030, 50, 0, true, true},
        {"dxt5", DdsDxt5, 1026, 1030, 50, 1, false, true},
        {"dxt5", DdsDxt5, 1026, 1030, 50, 2, true, true},
        {"bgra", DdsBgra32, 1031, 1020, 70, 3, false, true},
        {"rgb", DdsRgb24, 1031, 1020, 70, 4, true, true},
        {"dxt3", DdsDxt3, 1200, 1100, 63, 5, true, true},
        {"dxt1", DdsDxt1, 600, 600, 50, 3, true, false},  // a small result: one core
        {"dxt1", DdsDxt1, 800, 800, 150, 3, true, false}, // an enlargement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.w << "x" << c.h << " at " << c.percent
                                        << " %, filter " << c.filter);
        const QString path = dir.filePath(QStringLiteral("%1.dds").arg(c.name));
        ASSERT_TRUE(WriteBytes(path, c.make(TestPicture(c.w, c.h))));
        Settings s = Base();
        s.doImageResize = 1;
        s.imageWidth = s.imageHeight = c.percent;
        s.imageWidthUnit = s.imageHeightUnit = 1; // percent
        s.imageResizeAlgorithm = int8_t(c.filter);
        PixelStore store;
        int bpp = 0;
        // When the streamed path declines a case, it returns null and leaves the job to the whole
        // decode. The streamed flag says which outcome each case expects.
        FIBITMAP* got = DecodeResized(path, c.opaque, {}, s, &store, &bpp);
        ASSERT_EQ(got != nullptr, c.streamed);
        if (!got) continue;
        dds::Options options;
        options.opaque = c.opaque;
        QString error;
        FIBITMAP* whole = dds::LoadFile(path, &error, options);
        ASSERT_TRUE(whole) << error.toStdString();
        // The depth reported by the decode must equal the depth of the whole decode.
        EXPECT_EQ(bpp, int(FreeImage_GetBPP(whole)));
        const int w = int(FreeImage_GetWidth(whole)), h = int(FreeImage_GetHeight(whole));
        // The resize step takes ownership of the whole decode here, so only its result is
        // unloaded.
        FIBITMAP* expected = ApplyResize(whole, w, h, s);
        ASSERT_TRUE(expected);
        ASSERT_EQ(SizeOf(got), SizeOf(expected));
        ASSERT_EQ(FreeImage_GetBPP(got), FreeImage_GetBPP(expected));
        int differing = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(got); ++y)
            differing +=
                std::memcmp(FreeImage_GetScanLine(got, int(y)),
                            FreeImage_GetScanLine(expected, int(y)), FreeImage_GetLine(got)) != 0;
        // Rows must match byte for byte here, not within a level.
        EXPECT_EQ(differing, 0) << "rows";
        FreeImage_Unload(expected);
    }
    // Rotation and load-as come before the resize: left to the whole decode.
    const QString path = dir.filePath("dxt1.dds");
    Settings s = Base();
    s.doImageResize = 1;
    s.imageWidth = s.imageHeight = 50;
    s.imageWidthUnit = s.imageHeightUnit = 1;
    PixelStore store;
    int bpp = 0;
    Settings rotated = s;
    rotated.doImageRotation = 1;
    rotated.imageRotation = 90;
    Settings loadAs = s;
    loadAs.ddsLoadAs = 2;
    // Each of these settings must make the decode return null.
    for (const Settings& declined : {rotated, loadAs})
        EXPECT_EQ(DecodeResized(path, true, {}, declined, &store, &bpp), nullptr);
}
