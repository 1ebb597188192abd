// Frames and watermarks are drawn only where they cover the picture; these
// prove that gives the very picture a canvas of the whole picture gives.

#include "DdsBuilder.h"
#include "draw/Canvas.h"
#include "draw/Draw.h"
#include "draw/WatermarkFont.h"
#include "engine/Steps.h"

#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace tarvix;

namespace {

FIBITMAP* Picture(int w, int h) {
    return CanvasToBitmap(test::TestPicture(w, h));
}

FIBITMAP* Picture24(int w, int h) {
    FIBITMAP* rgba = Picture(w, h);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(rgba);
    FreeImage_Unload(rgba);
    return rgb;
}

::testing::AssertionResult Same(FIBITMAP* a, FIBITMAP* b) {
    // Either bitmap being null fails the comparison, so a drawing call that returned nothing is
    // reported instead of crashing the memcmp below.
    if (!a || !b) return ::testing::AssertionFailure() << "missing picture";
    if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) ||
        FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetBPP(a) != FreeImage_GetBPP(b))
        return ::testing::AssertionFailure() << "different sizes or depths";
    // FreeImage_GetLine is the row's pixel bytes without the padding up to the pitch, so two
    // bitmaps whose padding bytes differ still count as the same picture.
    const unsigned line = FreeImage_GetLine(a);
    // Rows are compared one by one and the first differing row is named in the failure, which
    // together with the SCOPED_TRACE pins down the case.
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
        if (std::memcmp(FreeImage_GetScanLine(a, int(y)), FreeImage_GetScanLine(b, int(y)), line) !=
            0)
            return ::testing::AssertionFailure() << "rows differ at " << y;
    return ::testing::AssertionSuccess();
}

} // namespace

// Each case draws one frame twice, once through ApplyFrame and once through DrawFrame on the whole
// picture, and requires identical pixels; the cases cover even and uneven bands, bands that meet
// exactly (25+25 on a width of 50), bands that overrun (30+30 on 50), negative bands, no bands,
// and opacities from 0 to 255.
TEST(DrawingIdentity, FrameStripsEqualTheWholeCanvas) {
    struct Case {
        int w, h, l, r, t, b, opacity;
    };
    const Case cases[] = {
        {100, 80, 10, 10, 10, 10, 255}, {100, 80, 20, 3, 5, 17, 128},  {64, 64, 0, 0, 0, 0, 255},
        {64, 64, 0, 12, 0, 0, 90},      {50, 40, 25, 25, 20, 20, 255}, {50, 40, 30, 30, 5, 5, 200},
        {50, 40, -5, 8, 6, -2, 255},    {33, 21, 1, 1, 1, 1, 1},       {40, 30, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " " << c.l << "," << c.r << ","
                                          << c.t << "," << c.b << " opacity " << c.opacity);
        // A fresh Settings per case, reset before use, so nothing set for an earlier case leaks
        // into this one.
        Settings s;
        ResetSettings(s, true);
        s.doFrame = 1;
        s.solidLeft = c.l, s.solidRight = c.r, s.solidTop = c.t, s.solidBottom = c.b;
        s.solidOpacity = c.opacity;
        // Every side gets its own colour, so a band painted on the wrong side or a corner given to
        // the wrong band shows up as differing pixels.
        s.solidLeftColor = "FF0000", s.solidRightColor = "00FF00", s.solidTopColor = "0000FF";
        s.solidBottomColor = "FFFF00";
        // Each call gets its own newly made picture, so neither result can depend on what the
        // other drew.
        FIBITMAP* fast = ApplyFrame(Picture(c.w, c.h), c.w, c.h, s);
        FIBITMAP* whole = DrawFrame(Picture(c.w, c.h), c.w, c.h, s, DrawArea::WholePicture);
        EXPECT_TRUE(Same(fast, whole));
        FreeImage_Unload(fast);
        FreeImage_Unload(whole);
    }
}

// Covers 2 kinds × 4 positions × 2 rotations × 3 offsets, 48 watermarks on a 120×90 picture; an
// offset of 500 puts the mark well outside the picture and -3 pushes it past an edge.
TEST(DrawingIdentity, WatermarkRectangleEqualsTheWholeCanvas) {
    // Font support is set up before the watermark font is created below.
    EnsureFontSupport();
    QTemporaryDir dir;
    QImage logo = test::TestPicture(30, 20);
    // The logo is written into the temporary folder so the image watermark is loaded from a real
    // file path.
    ASSERT_TRUE(logo.save(dir.path() + "/logo.png"));
    Settings s;
    ResetSettings(s, true);
    s.font = "DejaVu Sans";
    NameFacts st;
    st.input = "/in/a.dds";
    // One font is made once and shared by all 48 cases through font.get(); the assertion stops the
    // test before a null font reaches the drawing calls.
    const std::shared_ptr<QFont> font = CreateWatermarkFont(s);
    ASSERT_NE(font, nullptr);
    s.text = "Watermark%eol%two";
    s.backOpacity = 100;
    s.textOpacity = 200;
    for (int kind : {1, 2})
        for (int position : {0, 4, 8, 5})
            for (int rotation : {0, 30})
                for (int offset : {10, -3, 500}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "kind " << kind << " position " << position << " rotation "
                                 << rotation << " offset " << offset);
                    s.doWatermark = int8_t(kind);
                    s.image = dir.path() + "/logo.png";
                    // Text and image get the same position, rotation and offset, so whichever kind
                    // the loop selects is placed the same way.
                    s.textPosition = s.imagePosition = int8_t(position);
                    s.textRotation = s.watermarkImageRotation = rotation;
                    s.textXOffset = s.imageXOffset = offset;
                    // Antialiasing is on only for the rotated cases.
                    s.textAntialiasing = rotation != 0;
                    FIBITMAP* fast = ApplyWatermark(Picture24(120, 90), 120, 90, st, font.get(), s);
                    FIBITMAP* whole = StampWatermark(Picture24(120, 90), 120, 90, st, font.get(), s,
                                                     DrawArea::WholePicture);
                    EXPECT_TRUE(Same(fast, whole));
                    FreeImage_Unload(fast);
                    FreeImage_Unload(whole);
                }
}

// The engine draws ordinary solid frames itself so that a run without a
// watermark never loads the drawing library: every pixel must be the drawing
// library's, bands even and uneven, meeting in the middle, one pixel wide,
// on every opacity, on pictures of every depth.
TEST(DrawingIdentity, TheEngineFrameIsTheDrawingLibrarysFrame) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1},   {2, 3},    {7, 5},    {33, 21},
                          {64, 64}, {100, 80}, {61, 130}, {997, 641}};
    // Slopes whose 16.16 steps are inexact (3/17, 333/251 ...) find the
    // rasterizer's rounding; bands meeting in the middle, its seams.
    const int bandSets[][4] = {
        {0, 0, 0, 0},   {1, 1, 1, 1},       {10, 10, 10, 10},  {20, 3, 5, 17},      {3, 20, 17, 5},
        {0, 12, 0, 0},  {7, 0, 0, 9},       {50, 50, 40, 40},  {31, 2, 1, 19},      {99, 1, 79, 1},
        {13, 7, 29, 3}, {333, 17, 251, 99}, {3, 990, 600, 41}, {498, 499, 320, 321}};
    int compared = 0;
    for (const Size& size : sizes)
        for (const auto& bands : bandSets)
            for (int opacity : {255, 200, 128, 1, 0})
                for (int depth : {24, 32}) {
                    Settings s;
                    ResetSettings(s, true);
                    s.doFrame = 1;
                    s.solidLeft = bands[0], s.solidRight = bands[1], s.solidTop = bands[2];
                    s.solidBottom = bands[3];
                    s.solidOpacity = opacity;
                    s.solidLeftColor = "FF0000", s.solidRightColor = "00FF80";
                    s.solidTopColor = "0000FF", s.solidBottomColor = "FFFF01";
                    // Only frames the engine would draw itself are compared here; the rest are
                    // checked separately below.
                    if (!FrameInEngine(s, size.w, size.h)) continue;
                    SCOPED_TRACE(::testing::Message()
                                 << size.w << "x" << size.h << " " << bands[0] << "," << bands[1]
                                 << "," << bands[2] << "," << bands[3] << " opacity " << opacity
                                 << " depth " << depth);
                    // A lambda so each of the three calls below gets its own fresh picture of the
                    // chosen depth.
                    auto picture = [&] {
                        return depth == 24 ? Picture24(size.w, size.h) : Picture(size.w, size.h);
                    };
                    FIBITMAP* engine = ApplySolidFrame(picture(), size.w, size.h, s);
                    FIBITMAP* drawn =
                        DrawFrame(picture(), size.w, size.h, s, DrawArea::WholePicture);
                    FIBITMAP* strips = ApplyFrame(picture(), size.w, size.h, s);
                    EXPECT_TRUE(Same(engine, drawn));
                    EXPECT_TRUE(Same(engine, strips));
                    FreeImage_Unload(engine);
                    FreeImage_Unload(drawn);
                    FreeImage_Unload(strips);
                    ++compared;
                }
    // Guards the filter above: if FrameInEngine turned down nearly everything, the comparisons
    // would pass with almost nothing compared, so at least 451 must have run.
    EXPECT_GT(compared, 450);
    // What stays with the drawing library.
    Settings s;
    ResetSettings(s, true);
    s.doFrame = 1;
    struct Odd {
        int w, h, l, r, t, b;
        bool engine;
    };
    // On 50×40: bands of 10 stay in the engine; a negative left band does not; left+right of 60
    // exceeds the width of 50; 25+25 meets exactly and stays; top+bottom of 30+11 exceeds the
    // height of 40; a picture of width 0 is never the engine's.
    const Odd odd[] = {{50, 40, 10, 10, 10, 10, true}, {50, 40, -5, 8, 6, 2, false},
                       {50, 40, 30, 30, 5, 5, false},  {50, 40, 25, 25, 20, 20, true},
                       {50, 40, 5, 5, 30, 11, false},  {0, 40, 0, 0, 0, 0, false}};
    for (const Odd& o : odd) {
        s.solidLeft = o.l, s.solidRight = o.r, s.solidTop = o.t, s.solidBottom = o.b;
        EXPECT_EQ(FrameInEngine(s, o.w, o.h), o.engine) << o.l << "," << o.r << "," << o.t;
    }
    // With the frame switched off, FrameInEngine is false even though bands are still set.
    s.doFrame = 0;
    EXPECT_FALSE(FrameInEngine(s, 50, 40));
}
