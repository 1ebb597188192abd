// The resize step's own resampler against the image library's rescale, the
// referee: every filter, reductions and enlargements, odd ratios, pictures one
// pixel wide or high, grey, colour and colour with alpha; each pixel within
// one level, and in fact the library's own.

#include "engine/Resample.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tarvix;

namespace {

// Noise over smooth ramps, with hard edges: a weight on the wrong pixel or of
// the wrong size moves results by far more than a level.
FIBITMAP* Picture(int w, int h, int bpp, uint32_t seed) {
    FIBITMAP* dib = bpp == 8 ? FreeImage_Allocate(w, h, 8) : FreeImage_Allocate(w, h, bpp);
    if (bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(dib);
        for (int i = 0; i < 256; ++i)
            palette[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
    }
    const int channels = bpp / 8;
    uint32_t state = seed;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                state = state * 1664525u + 1013904223u;
                const int ramp = (x * 7 + y * 3 + c * 50) % 256;
                const int edge = ((x / 5 + y / 3 + c) % 2) * 120;
                row[x * channels + c] = BYTE((ramp / 2 + edge + int(state >> 28)) % 256);
            }
    }
    return dib;
}

struct Compared {
    int worst = 0;
    long offByOne = 0, bytes = 0;
};

Compared Compare(FIBITMAP* expected, FIBITMAP* got) {
    Compared c;
    for (unsigned y = 0; y < FreeImage_GetHeight(got); ++y) {
        const BYTE* a = FreeImage_GetScanLine(expected, int(y));
        const BYTE* b = FreeImage_GetScanLine(got, int(y));
        for (unsigned i = 0; i < FreeImage_GetWidth(got) * FreeImage_GetBPP(got) / 8; ++i) {
            const int d = std::abs(int(a[i]) - int(b[i]));
            c.worst = std::max(c.worst, d);
            c.offByOne += d == 1;
            ++c.bytes;
        }
    }
    return c;
}

} // namespace

TEST(Resample, WithinOneLevelOfTheImageLibraryForEveryFilterSizeAndDepth) {
    struct Case {
        const char* name;
        int w, h, tw, th;
    };
    const Case cases[] = {
        {"half", 96, 64, 48, 32},
        {"odd reduction", 101, 77, 37, 29},
        {"narrower, taller", 80, 30, 33, 71},
        {"wider, shorter", 30, 80, 71, 33},
        {"enlargement", 13, 9, 50, 31},
        {"three times", 7, 5, 21, 15},
        {"width only", 90, 40, 41, 40},
        {"height only", 40, 90, 40, 41},
        {"one pixel up", 1, 1, 5, 4},
        {"one pixel wide", 1, 60, 1, 17},
        {"one row", 70, 1, 23, 1},
        {"very thin", 300, 2, 100, 1},
        {"to one pixel", 40, 30, 1, 1},
        // Whole groups of destination pixels and a part group, whose last
        // pixels read the row's last bytes.
        {"wide, odd", 517, 40, 203, 17},
        {"wide enlargement", 37, 20, 301, 45},
    };
    const FREE_IMAGE_FILTER filters[] = {FILTER_BOX,     FILTER_BILINEAR,   FILTER_BSPLINE,
                                         FILTER_BICUBIC, FILTER_CATMULLROM, FILTER_LANCZOS3};
    long offByOne = 0, bytes = 0;
    for (FREE_IMAGE_FILTER filter : filters)
        for (const Case& c : cases)
            for (int bpp : {8, 24, 32}) {
                SCOPED_TRACE(testing::Message() << "filter " << int(filter) << ", " << c.name
                                                << ", " << bpp << " bpp");
                FIBITMAP* source = Picture(c.w, c.h, bpp, uint32_t(c.w * 31 + bpp));
                FIBITMAP* expected = FreeImage_Rescale(source, c.tw, c.th, filter);
                FIBITMAP* got = ResampleRect(source, c.tw, c.th, 0, 0, c.w, c.h, filter);
                ASSERT_TRUE(expected && got);
                ASSERT_EQ(FreeImage_GetBPP(got), FreeImage_GetBPP(expected));
                ASSERT_EQ(FreeImage_GetWidth(got), FreeImage_GetWidth(expected));
                ASSERT_EQ(FreeImage_GetHeight(got), FreeImage_GetHeight(expected));
                const Compared d = Compare(expected, got);
                EXPECT_LE(d.worst, 1);
                offByOne += d.offByOne;
                bytes += d.bytes;
                FreeImage_Unload(source);
                FreeImage_Unload(expected);
                FreeImage_Unload(got);
            }
    // Fixed-point sums near a half are settled as the library settles them,
    // so not even a level apart.
    RecordProperty("OffByOne", std::to_string(offByOne) + " of " + std::to_string(bytes));
    EXPECT_EQ(offByOne, 0);
}

// A rectangle of the picture, as the bands of a rescale on several cores ask
// for one: the library's rectangle rescale within one level.
TEST(Resample, RectanglesAsTheLibraryCutsThem) {
    FIBITMAP* source = Picture(120, 90, 24, 7);
    struct Case {
        int left, top, right, bottom, tw, th;
    };
    const Case cases[] = {
        {0, 0, 120, 30, 60, 15}, {0, 30, 120, 90, 60, 30}, {10, 5, 70, 80, 41, 97}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << " " << c.right << "," << c.bottom);
        FIBITMAP* expected = FreeImage_RescaleRect(source, c.tw, c.th, c.left, c.top, c.right,
                                                   c.bottom, FILTER_CATMULLROM, FI_RESCALE_DEFAULT);
        FIBITMAP* got =
            ResampleRect(source, c.tw, c.th, c.left, c.top, c.right, c.bottom, FILTER_CATMULLROM);
        ASSERT_TRUE(expected && got);
        EXPECT_LE(Compare(expected, got).worst, 1);
        FreeImage_Unload(expected);
        FreeImage_Unload(got);
    }
    FreeImage_Unload(source);
}

// What it leaves to the image library.
TEST(Resample, DeclinesWhatItDoesNotTake) {
    FIBITMAP* source = Picture(20, 20, 24, 1);
    EXPECT_EQ(ResampleRect(source, 20, 20, 0, 0, 20, 20, FILTER_BOX), nullptr); // a copy
    EXPECT_EQ(ResampleRect(source, 10, 10, 0, 0, 21, 20, FILTER_BOX), nullptr); // beyond it
    EXPECT_EQ(ResampleRect(source, 0, 10, 0, 0, 20, 20, FILTER_BOX), nullptr);
    FIBITMAP* sixteen = FreeImage_ConvertTo16Bits565(source);
    EXPECT_EQ(ResampleRect(sixteen, 10, 10, 0, 0, 20, 20, FILTER_BOX), nullptr);
    FIBITMAP* palette = FreeImage_ColorQuantize(source, FIQ_WUQUANT);
    EXPECT_EQ(ResampleRect(palette, 10, 10, 0, 0, 20, 20, FILTER_BOX), nullptr);
    FreeImage_Unload(palette);
    FreeImage_Unload(sixteen);
    FreeImage_Unload(source);
}

// The weights of each destination pixel sum to one.
TEST(Resample, WeightsAreNormalised) {
    for (FREE_IMAGE_FILTER filter : {FILTER_BOX, FILTER_BSPLINE, FILTER_LANCZOS3})
        for (auto [to, from] : {std::pair(7, 100), std::pair(100, 7), std::pair(1, 1000)}) {
            const ResampleWeights w = ResampleWeightsFor(filter, to, from);
            ASSERT_EQ(int(w.first.size()), to);
            for (int u = 0; u < to; ++u) {
                double sum = 0;
                for (int k = 0; k < w.count[size_t(u)]; ++k)
                    sum += w.weights[size_t(w.offset[size_t(u)] + k)];
                EXPECT_NEAR(sum, 1.0, 1e-5) << int(filter) << " " << to << "/" << from << " " << u;
                EXPECT_GE(w.first[size_t(u)], 0);
                EXPECT_LE(w.first[size_t(u)] + w.count[size_t(u)], from);
            }
        }
}
