/*
 * Unit tests for engine steps that work on FreeImage bitmaps: bringing a picture to a JPEG's bit
 * depth, building the JPEG save flags from settings, the red and blue swap done on loading, and
 * decoding a JPEG for the preview at a reduced size. Small solid-colour bitmaps come from a local
 * helper, and each test unloads the bitmaps it keeps.
 */
#include "engine/LoadAs.h"
#include "engine/SaveFlags.h"
#include "engine/Steps.h"
#include "engine/WholePicture.h"

#include <gtest/gtest.h>

using namespace tarvix;

namespace {

// Builds an 8 x 4 picture of one colour at 24 bits, then converts it to 32 bits or, for any other
// bpp, to 8 bits. The caller owns the returned bitmap. RGBQUAD holds blue first and red third.
FIBITMAP* Filled(int bpp, uint8_t r, uint8_t g, uint8_t b) {
    FIBITMAP* dib = FreeImage_Allocate(8, 4, 24);
    RGBQUAD c{b, g, r, 0};
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 8; ++x)
            FreeImage_SetPixelColor(dib, x, y, &c);
    if (bpp == 24) return dib;
    FIBITMAP* converted =
        bpp == 32 ? FreeImage_ConvertTo32Bits(dib) : FreeImage_ConvertTo8Bits(dib);
    FreeImage_Unload(dib);
    return converted;
}

FIBITMAP* ToDepth(FIBITMAP* image, int bpp) {
    return ApplyOutputDepth(image, bpp);
}

} // namespace

// A JPEG holds 24 bits of colour or 8 of grey, from whatever the steps made.
TEST(ApplyOutputDepth, GivesTheJpegsDepthsOrNothing) {
    // The targets 24 and 8 give colour and grey at those depths from any source depth; 7, 0 and 32
    // give null.
    const struct {
        int sourceBpp, target, expectBpp;
        FREE_IMAGE_COLOR_TYPE colour;
    } cases[] = {
        {32, 24, 24, FIC_RGB},      {8, 24, 24, FIC_RGB}, {32, 8, 8, FIC_MINISBLACK},
        {24, 8, 8, FIC_MINISBLACK}, {24, 7, 0, FIC_RGB},  {24, 0, 0, FIC_RGB},
        {24, 32, 0, FIC_RGB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceBpp) + " to " + std::to_string(c.target));
        FIBITMAP* out = ToDepth(Filled(c.sourceBpp, 200, 100, 50), c.target);
        if (c.expectBpp == 0) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(int(FreeImage_GetBPP(out)), c.expectBpp);
        EXPECT_EQ(FreeImage_GetColorType(out), c.colour);
        FreeImage_Unload(out);
    }
    FIBITMAP* in = Filled(24, 1, 2, 3);
    // When the depth already matches, the same pointer comes back, so only one unload is needed.
    EXPECT_EQ(ToDepth(in, 24), in); // the same depth is left as it is
    FreeImage_Unload(in);
    EXPECT_EQ(ToDepth(nullptr, 24), nullptr);
}

TEST(SaveFlagsFor, JpegFlags) {
    Settings s;
    ResetSettings(s, true);
    // The default settings give quality 95 with 4:4:4 subsampling.
    EXPECT_EQ(SaveFlagsFor("jpg", s), 95 | JPEG_SUBSAMPLING_444);
    s.jpgQuality = 80;
    s.jpgChroma = 2;
    s.jpgSaveAs = 3;
    // Chroma choice 2 selects 4:2:0 and save choice 3 selects progressive; both are ORed onto the
    // quality.
    EXPECT_EQ(SaveFlagsFor("jpg", s), 80 | JPEG_SUBSAMPLING_420 | JPEG_PROGRESSIVE);
    s.jpgChroma = 3;
    s.jpgSaveAs = 1;
    EXPECT_EQ(SaveFlagsFor("jpg", s), 80 | JPEG_SUBSAMPLING_411 | JPEG_BASELINE);
    s.jpgChroma = 9;
    s.jpgSaveAs = 9;
    // Choices outside the known values add no flag, which leaves the quality alone.
    EXPECT_EQ(SaveFlagsFor("jpg", s), 80);
    // Formats the program never writes have no flags, whatever their settings.
    s.pngCompression = 3;
    EXPECT_EQ(SaveFlagsFor("png", s), 0);
}

TEST(ApplyLoadAs, SwapsRedAndBlueOnlyForRgba) {
    FIBITMAP* untouched = Filled(24, 255, 0, 10);
    EXPECT_EQ(ApplyLoadAs(untouched, 1), untouched);
    EXPECT_EQ(ApplyLoadAs(untouched, 0), untouched);
    // Mode 2 returns a new 32-bit bitmap with red and blue swapped: the input's red 255 and blue
    // 10 read back at pixel (3, 2) as red 10 and blue 255.
    FIBITMAP* swapped = ApplyLoadAs(untouched, 2);
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(swapped), 32u);
    RGBQUAD c{};
    FreeImage_GetPixelColor(swapped, 3, 2, &c);
    EXPECT_EQ(c.rgbRed, 10);
    EXPECT_EQ(c.rgbBlue, 255);
    EXPECT_EQ(c.rgbGreen, 0);
    FreeImage_Unload(swapped);
    EXPECT_EQ(ApplyLoadAs(nullptr, 2), nullptr);
}

// The preview reads a JPEG back whole, or beyond its limit at the decoder's
// reduced size (the largest reduction that still reaches the limit).
TEST(PreviewDecode, LargePicturesComeBackReduced) {
    struct Case {
        int width, maxSide, expected;
    };
    // A maximum side of 0 never reduces. 9000 wide against 4096 comes back halved to 4500, while
    // 5000 stays whole because halving it to 2500 would fall short of the limit.
    for (const Case& c : {Case{5000, 4096, 5000}, Case{5000, 0, 5000}, Case{9000, 4096, 4500},
                          Case{300, 4096, 300}}) {
        FIBITMAP* picture = FreeImage_Allocate(c.width, 16, 24);
        FIMEMORY* memory = FreeImage_OpenMemory();
        ASSERT_TRUE(FreeImage_SaveToMemory(FIF_JPEG, picture, memory, 90));
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        // The bytes point into the memory stream, so they are copied here before
        // FreeImage_CloseMemory releases them.
        const QByteArray encoded(reinterpret_cast<const char*>(data), qsizetype(size));
        FreeImage_CloseMemory(memory);
        FreeImage_Unload(picture);
        int width = 0, height = 0;
        QByteArray pixels;
        ASSERT_TRUE(DecodePicture(encoded, c.maxSide, &width, &height, &pixels));
        EXPECT_EQ(width, c.expected) << c.width << " " << c.maxSide;
        // Decoded pixels take 4 bytes each.
        EXPECT_EQ(pixels.size(), qsizetype(width) * height * 4);
    }
}
