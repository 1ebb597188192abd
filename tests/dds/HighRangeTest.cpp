// High-range textures made viewable (an exposure, then clamping, the Reinhard
// curve on luminance or the fitted film curve, then sRGB) and one channel of a
// picture as grey: files built here from known values, each decode compared
// with the formulas worked out in double precision, within one level.

#include "DdsBuilder.h"
#include "dds/BlockDecoders.h"
#include "dds/DdsReader.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace tarvix;
using namespace tarvix::test;

namespace {

using Rgb = std::array<double, 3>;

// Appends the low `bytes` bytes of value, least significant first, the byte order the DDS payloads
// below are written in.
void Put(QByteArray& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// Reinterprets a float's bits through memcpy, which gives the 32-bit IEEE pattern the R32 layouts
// store.
uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// A decoded bitmap flattened to RGBA ints, top row first, so tests can compare with == or by
// index. width stays 0 when decoding failed, and error then holds the reason.
struct Picture {
    int width = 0, height = 0, bpp = 0;
    std::vector<std::array<int, 4>> pixels; // R, G, B, A, top row first
    QString error;
    // Index y * width + x: for a 16-wide picture, (9, 1) is element 25.
    std::array<int, 4> At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// Decodes from memory with the given request and opaque flag, copies every pixel into a Picture
// and frees the bitmap before returning. Grey 8-bit and 24-bit pixels get alpha 255, so every
// Picture has four channels whatever the depth.
Picture Decode(const QByteArray& file, const dds::Request& request, bool opaque = false) {
    dds::Options options;
    options.request = request;
    options.opaque = opaque;
    Picture p;
    FIBITMAP* dib = dds::Decode(
        dds::MemorySource(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size())),
        &p.error, options);
    if (!dib) return p;
    p.width = int(FreeImage_GetWidth(dib));
    p.height = int(FreeImage_GetHeight(dib));
    p.bpp = int(FreeImage_GetBPP(dib));
    for (int y = 0; y < p.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, unsigned(p.height - 1 - y));
        for (int x = 0; x < p.width; ++x) {
            if (p.bpp == 8)
                p.pixels.push_back({line[x], line[x], line[x], 255});
            else if (p.bpp == 24)
                p.pixels.push_back({line[3 * x + FI_RGBA_RED], line[3 * x + FI_RGBA_GREEN],
                                    line[3 * x + FI_RGBA_BLUE], 255});
            else
                p.pixels.push_back({line[4 * x + FI_RGBA_RED], line[4 * x + FI_RGBA_GREEN],
                                    line[4 * x + FI_RGBA_BLUE], line[4 * x + FI_RGBA_ALPHA]});
        }
    }
    FreeImage_Unload(dib);
    return p;
}

// A request that sets only the tone mode and exposure; every other request field keeps its
// default.
dds::Request Tones(dds::HdrMode mode, float exposure) {
    dds::Request r;
    r.tones.mode = mode;
    r.tones.exposure = exposure;
    return r;
}

// The formulas, in double precision.
double Usable(double v) {
    // NaN, both infinities, negatives and both zeros all become 0 (v > 0 is false for -0.0), so
    // such values add no light and cannot become the white.
    return std::isfinite(v) && v > 0 ? v : 0;
}
double Luminance(const Rgb& c) {
    // BT.709 luminance weights. Example: the ramp pixel {1, 0.5, 0.25} has luminance 0.2126 +
    // 0.3576 + 0.01805 = 0.58825.
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}
int Srgb8(double v) {
    v = std::clamp(v, 0.0, 1.0);
    // Clamps to [0, 1], then applies the sRGB transfer curve: linear below 0.0031308, a 1/2.4
    // power above. Example: 0.5 gives 1.055 * 0.7492 - 0.055 = 0.7354, and 0.7354 * 255 = 187.5
    // rounds to 188.
    const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return int(std::lround(e * 255));
}
Rgb Exposed(const Rgb& c, double exposure) {
    // The exposure is in stops: -2.5 scales by 2^-2.5, about 0.177, and 1.5 by about 2.83.
    return {Usable(c[0]) * std::exp2(exposure), Usable(c[1]) * std::exp2(exposure),
            Usable(c[2]) * std::exp2(exposure)};
}
// white: the largest luminance of the exposed picture.
std::array<int, 3> Expected(dds::HdrMode mode, double exposure, const Rgb& linear, double white) {
    const Rgb c = Exposed(linear, exposure);
    std::array<int, 3> out{};
    for (int k = 0; k < 3; ++k) {
        switch (mode) {
        case dds::HdrMode::Clamp:
            // Clamp writes the clamped linear value straight to 8 bits, without the sRGB curve the
            // other two modes apply.
            out[size_t(k)] = int(std::lround(std::min(c[size_t(k)], 1.0) * 255));
            break;
        case dds::HdrMode::Reinhard: {
            const double l = Luminance(c);
            // Extended Reinhard on luminance: each channel is scaled by (1 + l / white^2) / (1 +
            // l). At l = white the mapped luminance is (white + 1) / (1 + white) = 1, so the
            // brightest pixel lands exactly at the top. A black pixel (l = 0) gets scale 0, and
            // the division by zero is never reached.
            const double scale = l > 0 ? (1 + l / (white * white)) / (1 + l) : 0;
            out[size_t(k)] = Srgb8(c[size_t(k)] * scale);
            break;
        }
        case dds::HdrMode::Filmic: {
            const double x = c[size_t(k)];
            // A rational curve applied to each channel on its own. Example: x = 1 gives 2.54 /
            // 3.16 = 0.8038, which the sRGB curve turns into 232.
            out[size_t(k)] = Srgb8(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14));
            break;
        }
        }
    }
    return out;
}

// The white each Reinhard test expects: the largest luminance after exposure, with odd values
// already zeroed by Exposed.
double WhiteOf(const std::vector<Rgb>& pixels, double exposure) {
    double white = 0;
    for (const Rgb& c : pixels)
        white = std::max(white, Luminance(Exposed(c, exposure)));
    return white;
}

// A ramp from deep shadow to a burnt-out sun, colours of several balances;
// every value exact in halves, small floats and shared exponents.
std::vector<Rgb> Ramp() {
    std::vector<Rgb> pixels;
    // Twelve steps, 2^-6 to 2^5, each giving two pixels: 24 pixels in all. Each one-bit power of
    // two times 1, 0.5, 0.25, 0.375 or 0.75 needs at most two mantissa bits.
    for (int k = -6; k <= 5; ++k) {
        const double v = std::ldexp(1.0, k); // 1/64 .. 32
        pixels.push_back({v, v * 0.5, v * 0.25});
        pixels.push_back({v * 0.375, v, v * 0.75});
    }
    return pixels;
}

// A small float (5-bit exponent, bias 15, no sign) of an exactly representable
// normal value.
uint32_t SmallFloatOf(double v, int mantissaBits) {
    // No rounding carry and no subnormals are handled: only exact normal values are passed in.
    // Example: 0.375 = 0.75 * 2^-1 gives exponent field 13 and, with 10 bits, mantissa 512: 2^-2 *
    // 1.5 = 0.375.
    if (v == 0) return 0;
    int e = 0;
    const double m = std::frexp(v, &e); // v = m 2^e, m in [0.5, 1)
    return uint32_t(e - 1 + 15) << mantissaBits |
           uint32_t(std::lround((m * 2 - 1) * (1 << mantissaBits)));
}

// The exponent field is e + 15, where max = m * 2^e. A channel's mantissa is c * 2^(9 - e), and
// the decoded value is mantissa * 2^(exponent - 24). Example: {1, 0.5, 0.25} has e = 1, exponent
// 16 and mantissas 256, 128 and 64. This stays exact only because each ramp pixel's largest
// channel is a power of two.
uint32_t SharedExponentOf(const Rgb& c) {
    int e = 0;
    std::frexp(std::max({c[0], c[1], c[2]}), &e);
    // The largest channel's mantissa is 256 (of 511): 2^(E - 24) = max / 256.
    const int exponent = e - 1 - 8 + 24;
    uint32_t bits = uint32_t(exponent) << 27;
    for (int k = 0; k < 3; ++k)
        bits |= uint32_t(std::lround(std::ldexp(c[size_t(k)], 24 - exponent))) << (9 * k);
    return bits;
}

// One DXGI layout under test: the code written into the DX10 header and a function that appends
// one pixel's bytes in that layout.
struct Layout {
    const char* name;
    uint32_t dxgi;
    void (*pack)(QByteArray&, const Rgb&); // one pixel as the layout stores it
    bool grey;                             // one component: red is the grey
};

const Layout kLayouts[] = {
    {"R32G32B32A32_FLOAT", 2,
     [](QByteArray& out, const Rgb& c) {
         // Alpha is written as 1.0 and is not part of any expected value here.
         for (double v : {c[0], c[1], c[2], 1.0})
             Put(out, FloatBits(float(v)), 4);
     },
     false},
    {"R16G16B16A16_FLOAT", 10,
     [](QByteArray& out, const Rgb& c) {
         for (double v : {c[0], c[1], c[2], 1.0})
             Put(out, SmallFloatOf(v, 10), 2);
     },
     false},
    {"R11G11B10_FLOAT", 26,
     [](QByteArray& out, const Rgb& c) {
         // Three unsigned small floats in 32 bits: red at bit 0 and green at bit 11 with six
         // mantissa bits each, blue at bit 22 with five. Every ramp value still fits exactly.
         Put(out, SmallFloatOf(c[0], 6) | SmallFloatOf(c[1], 6) << 11 | SmallFloatOf(c[2], 5) << 22,
             4);
     },
     false},
    {"R9G9B9E5_SHAREDEXP", 67,
     [](QByteArray& out, const Rgb& c) { Put(out, SharedExponentOf(c), 4); }, false},
    {"R32_FLOAT", 41, [](QByteArray& out, const Rgb& c) { Put(out, FloatBits(float(c[0])), 4); },
     true},
};

// Indexed together with kModeNames: entry m of each names the same mode.
const dds::HdrMode kModes[] = {dds::HdrMode::Clamp, dds::HdrMode::Reinhard, dds::HdrMode::Filmic};
const char* const kModeNames[] = {"clamp", "reinhard", "filmic"};

} // namespace

TEST(HighRange, EveryFloatLayoutUnderEachModeAndExposure) {
    const std::vector<Rgb> ramp = Ramp();
    for (const Layout& layout : kLayouts) {
        QByteArray data;
        std::vector<Rgb> linear;
        for (const Rgb& c : ramp) {
            layout.pack(data, c);
            // A one-component layout keeps only red, so the expected colour is red in all three
            // channels.
            linear.push_back(layout.grey ? Rgb{c[0], c[0], c[0]} : c);
        }
        const QByteArray file = Dx10File(uint32_t(ramp.size()), 1, layout.dxgi, data);
        for (size_t m = 0; m < 3; ++m) {
            for (const float exposure : {0.0f, -2.5f, 1.5f}) {
                // Decoded with opaque set, so At(x, 0) holds colour and the alpha written above
                // never enters a comparison.
                const Picture p = Decode(file, Tones(kModes[m], exposure), true);
                ASSERT_EQ(p.width, int(ramp.size()))
                    << layout.name << ": " << p.error.toStdString();
                // The white is measured from the whole decoded row at this exposure, the same
                // picture the decoder sees.
                const double white = WhiteOf(linear, exposure);
                for (int x = 0; x < p.width; ++x) {
                    const std::array<int, 3> want =
                        Expected(kModes[m], exposure, linear[size_t(x)], white);
                    for (int k = 0; k < 3; ++k)
                        EXPECT_NEAR(p.At(x, 0)[size_t(k)], want[size_t(k)], 1)
                            << layout.name << " " << kModeNames[m] << " exposure " << exposure
                            << " pixel " << x << " channel " << k;
                }
                // The Reinhard white is the brightest pixel's: it reaches the top.
                if (kModes[m] == dds::HdrMode::Reinhard) {
                    int top = 0;
                    for (const auto& px : p.pixels)
                        top = std::max({top, px[0], px[1], px[2]});
                    // A max over channels of at least 254 allows for the one-level rounding
                    // difference the other checks allow.
                    EXPECT_GE(top, 254) << layout.name << " exposure " << exposure;
                }
            }
        }
    }
}

TEST(HighRange, ClampAtExposureZeroIsThePlainDecode) {
    // Today's bytes: the same request with no tones at all, value for value.
    const std::vector<Rgb> ramp = Ramp();
    for (const Layout& layout : kLayouts) {
        QByteArray data;
        for (const Rgb& c : ramp)
            layout.pack(data, c);
        const QByteArray file = Dx10File(uint32_t(ramp.size()), 1, layout.dxgi, data);
        // An empty request, meaning no tones, must give the same bytes as Clamp at exposure 0,
        // pixel for pixel, for every layout.
        const Picture plain = Decode(file, {});
        const Picture clamped = Decode(file, Tones(dds::HdrMode::Clamp, 0.0f));
        EXPECT_EQ(plain.pixels, clamped.pixels) << layout.name;
        // A small exposure moves the values it should and no others.
        const Picture darker = Decode(file, Tones(dds::HdrMode::Clamp, -1.0f));
        ASSERT_EQ(darker.pixels.size(), plain.pixels.size());
        for (size_t x = 0; x < ramp.size(); ++x) {
            const double v = ramp[x][0]; // red, or the grey
            // Exposure -1 halves each value before clamping. Example: 32 / 2 = 16 clamps to 255,
            // and 2^-6 / 2 = 1/128 gives round(1.99) = 2.
            EXPECT_NEAR(darker.pixels[x][0], std::lround(std::min(v / 2, 1.0) * 255), 1)
                << layout.name << " pixel " << x;
        }
    }
}

TEST(HighRange, NotANumberInfinityAndNegativeCountAsZero) {
    const float odd[] = {NAN, INFINITY, -INFINITY, -4.0f, -0.0f};
    QByteArray data;
    // Each odd value in red beside an ordinary green and blue, and once in all.
    for (float v : odd)
        for (float c : {v, 0.5f, 0.25f, 1.0f})
            Put(data, FloatBits(c), 4);
    // Pixels 5 to 9 carry the odd value in all three colour channels, so they must come out black.
    for (float v : odd)
        for (float c : {v, v, v, 1.0f})
            Put(data, FloatBits(c), 4);
    // Ten pixels of R32G32B32A32_FLOAT (DXGI 2, as in kLayouts), one row high.
    const QByteArray file = Dx10File(10, 1, 2, data);
    for (size_t m = 0; m < 3; ++m) {
        for (const float exposure : {0.5f, 3.0f}) {
            const Picture p = Decode(file, Tones(kModes[m], exposure), true);
            ASSERT_EQ(p.width, 10) << p.error.toStdString();
            // The picture's white comes from the ordinary pixels alone.
            const double white = WhiteOf({{0, 0.5, 0.25}}, exposure);
            for (int x = 0; x < 10; ++x) {
                // Pixels 0-4 expect red zeroed and green and blue kept; pixels 5-9 expect black.
                const Rgb seen = x < 5 ? Rgb{0, 0.5, 0.25} : Rgb{0, 0, 0};
                const std::array<int, 3> want = Expected(kModes[m], exposure, seen, white);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(p.At(x, 0)[size_t(k)], want[size_t(k)], 1)
                        << kModeNames[m] << " pixel " << x << " channel " << k;
            }
        }
    }
}

TEST(HighRange, Bc6hBlocksUnderEachMode) {
    // Blocks of several modes, unsigned and signed; the halves they hold are
    // the block decoder's (tested on its own), the bytes the formulas'.
    const uint8_t blocks[][16] = {
        {0x03, 0xF0, 0xFF, 0x1F, 0x00, 0x40, 0x00, 0x08, 0xC0, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,
         0x00},
        {0x03, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
         0x77},
        {0x0F, 0x80, 0xFF, 0x7F, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0xA5, 0x5A, 0xA5, 0x5A,
         0xFF},
        {0x00, 0xC3, 0x3C, 0x96, 0x69, 0x0F, 0xF0, 0x12, 0x21, 0x48, 0x84, 0x7E, 0xE7, 0x01, 0x10,
         0x99},
    };
    for (const bool isSigned : {false, true}) {
        QByteArray data;
        // 64 linear texels in row order for the 16 x 4 picture, filled from the block decoder's
        // halves so the expectations share its rounding.
        std::vector<Rgb> linear(64);
        // Four blocks side by side: a 16 x 4 picture.
        for (int b = 0; b < 4; ++b) {
            data.append(reinterpret_cast<const char*>(blocks[b]), 16);
            uint16_t halves[48];
            dds::DecodeBc6hHalf(blocks[b], halves, isSigned);
            for (int i = 0; i < 16; ++i)
                linear[size_t((i / 4) * 16 + b * 4 + i % 4)] = {
                    double(dds::HalfToFloat(halves[3 * i])),
                    double(dds::HalfToFloat(halves[3 * i + 1])),
                    double(dds::HalfToFloat(halves[3 * i + 2]))};
        }
        double brightest = 0;
        for (const Rgb& c : linear)
            brightest = std::max(brightest, Luminance(Exposed(c, 0)));
        // A zero brightest luminance would make every exposure's white zero, and the Reinhard
        // formula divides by white squared.
        ASSERT_GT(brightest, 0.0) << "the blocks hold some light";
        // The DXGI code follows isSigned, so the same bytes are decoded once as signed BC6H and
        // once as unsigned.
        const QByteArray file = Dx10File(16, 4, isSigned ? 96 : 95, data);
        for (size_t m = 0; m < 3; ++m) {
            for (const float exposure : {-1.0f, 2.0f}) {
                const Picture p = Decode(file, Tones(kModes[m], exposure));
                ASSERT_EQ(p.width, 16) << p.error.toStdString();
                // With no opaque flag these decodes still come back as 24-bit bitmaps.
                EXPECT_EQ(p.bpp, 24);
                const double white = WhiteOf(linear, exposure);
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 16; ++x) {
                        std::array<int, 3> want =
                            Expected(kModes[m], exposure, linear[size_t(y * 16 + x)], white);
                        // The plain BC6H decode truncates; so does its clamp.
                        if (kModes[m] == dds::HdrMode::Clamp)
                            for (int k = 0; k < 3; ++k)
                                want[size_t(k)] = int(std::min(Exposed(linear[size_t(y * 16 + x)],
                                                                       exposure)[size_t(k)],
                                                               1.0) *
                                                      255);
                        for (int k = 0; k < 3; ++k)
                            EXPECT_NEAR(p.At(x, y)[size_t(k)], want[size_t(k)], 1)
                                << (isSigned ? "signed " : "unsigned ") << kModeNames[m]
                                << " exposure " << exposure << " at " << x << "," << y;
                    }
            }
        }
    }
}

TEST(HighRange, OtherFormatsIgnoreTheTones) {
    const QImage picture = TestPicture(9, 7);
    // Three formats without float data; tones at exposure 3 must leave every pixel as the plain
    // decode gave it.
    for (const QByteArray& file : {DdsBgra32(picture), DdsDxt5(picture), DdsRgb24(picture)}) {
        const Picture plain = Decode(file, {});
        for (size_t m = 0; m < 3; ++m)
            EXPECT_EQ(Decode(file, Tones(kModes[m], 3.0f)).pixels, plain.pixels) << kModeNames[m];
    }
}

TEST(HighRange, StripsMeasureTheSameWhiteAsTheWholePicture) {
    // A tall ramp: the brightest pixel lies in the last rows, which a strip of
    // the first rows never sees.
    QByteArray data;
    const int h = 40;
    // Red grows with both row and column and green with the row, so the largest luminance sits in
    // row 39; alpha stays 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3; ++x)
            for (double v : {0.01 * (y + 1) * (x + 1), 0.02 * (y + 1), 0.5, 1.0})
                Put(data, FloatBits(float(v)), 4);
    const QByteArray file = Dx10File(3, uint32_t(h), 2, data);
    const dds::Request request = Tones(dds::HdrMode::Reinhard, 1.0f);
    const Picture whole = Decode(file, request, true);
    ASSERT_EQ(whole.height, h);
    QString error;
    // A strip reader over the same bytes and the same Reinhard request; its output must match the
    // whole decode exactly, not within one level.
    auto reader = dds::StripReader::OpenMemory(reinterpret_cast<const uint8_t*>(file.constData()),
                                               size_t(file.size()), &error, true, request);
    ASSERT_TRUE(reader) << error.toStdString();
    // Five rows of three pixels at 3 bytes each; the stride is 9 bytes per row, so the buffer
    // holds 45 bytes.
    std::vector<uint8_t> rows(3 * 3 * 5);
    for (int first = 0; first < h; first += 5) {
        // Eight strips of five rows cover all 40 rows. Each strip starts at row `first`, so the
        // early strips never contain the brightest pixel.
        ASSERT_TRUE(reader->Decode(uint32_t(first), 5, rows.data(), 9));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x) {
                // Channels are located inside each 3-byte pixel through FreeImage's FI_RGBA
                // offsets.
                const uint8_t* px = rows.data() + 9 * y + 3 * x;
                const auto want = whole.At(x, first + y);
                EXPECT_EQ(
                    (std::array<int, 3>{px[FI_RGBA_RED], px[FI_RGBA_GREEN], px[FI_RGBA_BLUE]}),
                    (std::array<int, 3>{want[0], want[1], want[2]}))
                    << x << "," << first + y;
            }
    }
}

namespace {

// A request that sets only the channel; tones and all other fields keep their defaults.
dds::Request OneChannel(dds::Channel channel) {
    dds::Request r;
    r.channel = channel;
    return r;
}

const dds::Channel kChannels[] = {dds::Channel::R, dds::Channel::G, dds::Channel::B,
                                  dds::Channel::A};

} // namespace

TEST(Channels, EachChannelOfEachKindOfPicture) {
    const QImage picture = TestPicture(9, 6); // with an alpha ramp
    struct Case {
        const char* name;
        QByteArray file;
        bool alpha; // the format keeps alpha
    };
    const Case cases[] = {
        {"BGRA 32", DdsBgra32(picture), true},
        {"RGB 24", DdsRgb24(picture), false},
        {"DXT5", DdsDxt5(picture), true},
        {"DXT1", DdsDxt1(picture), true},
    };
    for (const Case& c : cases) {
        dds::Request full;
        // The full decode is the reference: each single channel must equal that channel of this
        // picture.
        const Picture colour = Decode(c.file, full); // 32 bits where alpha is kept
        ASSERT_GT(colour.width, 0) << c.name;
        for (size_t k = 0; k < 4; ++k) {
            // Alpha over a background is no concern of a channel.
            dds::Request request = OneChannel(kChannels[k]);
            request.background = 0x123456;
            for (const bool opaque : {false, true}) {
                const Picture grey = Decode(c.file, request, opaque);
                // A single-channel request always yields an 8-bit bitmap, whatever the format and
                // whether or not opaque is set.
                ASSERT_EQ(grey.bpp, 8) << c.name;
                for (int y = 0; y < colour.height; ++y)
                    for (int x = 0; x < colour.width; ++x) {
                        // Alpha of a format without alpha is expected at 255. RGB 24 is that
                        // format here: Decode already gives 255 as its fourth value, so the
                        // explicit case only states the rule.
                        const int want = k == 3 && !c.alpha ? 255 : colour.At(x, y)[k];
                        EXPECT_EQ(grey.At(x, y)[0], want)
                            << c.name << " channel " << k << " at " << x << "," << y
                            << (opaque ? " opaque" : "");
                    }
            }
        }
    }
}

TEST(Channels, SingleChannelFormatsAndRebuiltNormals) {
    // Four pixels of one byte each under the given channel masks.
    auto oneByte = [](uint32_t flags, uint32_t rMask, uint32_t aMask) {
        DdsPixelFormat pf;
        pf.flags = flags;
        pf.bitCount = 8;
        pf.rMask = rMask, pf.aMask = aMask;
        QByteArray file = DdsHeader(4, 1, pf);
        for (int v : {0, 80, 160, 255})
            file += char(v);
        return file;
    };
    // 8-bit alpha: the values are alpha over black.
    const QByteArray a8 = oneByte(0x2, 0, 0xFF);
    const int a8Want[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 80}, {0, 0, 0, 160}, {0, 0, 0, 255}};
    // 8-bit luminance: grey in red, green and blue, opaque.
    const QByteArray l8 = oneByte(0x20000, 0xFF, 0);
    // A8 gives 0 for red, green and blue and its value for alpha. L8 gives its value for the three
    // colours and 255 for alpha, using a8Want's alpha column as the ramp.
    for (size_t k = 0; k < 4; ++k) {
        const Picture pa = Decode(a8, OneChannel(kChannels[k]));
        const Picture pl = Decode(l8, OneChannel(kChannels[k]));
        ASSERT_EQ(pa.width, 4) << pa.error.toStdString();
        ASSERT_EQ(pl.width, 4) << pl.error.toStdString();
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pa.At(x, 0)[0], a8Want[x][k]) << "A8 channel " << k << " x " << x;
            EXPECT_EQ(pl.At(x, 0)[0], k == 3 ? 255 : a8Want[x][3]) << "L8 channel " << k;
        }
    }
    // Two channels of a normal map: blue is the rebuilt z, alpha opaque.
    QByteArray rg;
    const int pairs[][2] = {{128, 128}, {255, 128}, {128, 0}, {200, 90}};
    for (const auto& p : pairs)
        for (int v : {p[0], p[1]})
            rg += char(v);
    const QByteArray bc = Dx10File(4, 1, 49, rg); // R8G8_UNORM
    dds::Request rebuild = OneChannel(dds::Channel::B);
    rebuild.normals = dds::NormalMapMode::Rebuild;
    const Picture z = Decode(bc, rebuild);
    ASSERT_EQ(z.width, 4) << z.error.toStdString();
    for (int x = 0; x < 4; ++x) {
        // The bytes map to [-1, 1], and z = sqrt(1 - x^2 - y^2) is floored at 0. Example: {200,
        // 90} gives x = 0.5686 and y = -0.2941, so z = 0.7682, expected (0.7682 + 1) * 127.5 =
        // 225.4. {255, 128} pushes the sum past 1, so z is 0, expected 127.5.
        const double nx = pairs[x][0] / 255.0 * 2 - 1, ny = pairs[x][1] / 255.0 * 2 - 1;
        const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
        EXPECT_NEAR(z.At(x, 0)[0], (nz + 1) * 0.5 * 255, 1) << x;
    }
    // In rebuild mode the alpha channel reads 255 for every pixel.
    rebuild.channel = dds::Channel::A;
    for (const auto& px : Decode(bc, rebuild).pixels)
        EXPECT_EQ(px[0], 255);
}

TEST(Channels, AChannelOfAHighRangePictureFollowsItsTones) {
    QByteArray data;
    for (double v : {0.25, 1.0, 4.0})
        for (double c : {v, v / 2, v / 4, 0.5})
            Put(data, FloatBits(float(c)), 4);
    const QByteArray file = Dx10File(3, 1, 2, data);
    dds::Request colour = Tones(dds::HdrMode::Filmic, 1.0f);
    // The mapped reference is decoded with opaque set, so only its colour channels are used below.
    const Picture mapped = Decode(file, colour, true);
    for (size_t k = 0; k < 4; ++k) {
        dds::Request one = colour;
        one.channel = kChannels[k];
        const Picture grey = Decode(file, one);
        ASSERT_EQ(grey.bpp, 8);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(grey.At(x, 0)[0], k == 3 ? 128 : mapped.At(x, 0)[k]) << k << " " << x;
    }
}
