/*
 * Turns rows of the whole-pixel DXGI layouts into bitmap scan lines. SetLayout records in Info how
 * many bytes and pixels a group takes and which output depth the layout decodes to;
 * DecodeLayoutRow then reads one file row and places each pixel through a Writer in that depth.
 * Values are converted by small helpers (Unorm, Snorm, FromFloat, SmallFloat, Half) and, for
 * 16-bit codes and small floats, by lookup tables built on first use and shared afterwards. When
 * tones are active, high-range rows are first widened to floats by DecodeFloatLayoutRow and then
 * mapped through the tone curve. Planar layouts need the caller to pass the matching chroma row
 * with each luma row.
 */
#include "dds/Layouts.h"

#include "dds/Tones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace tarvix::dds {
namespace {

// The value rules, written once.
inline uint8_t Unorm(uint32_t v, int bits) {
    // Otherwise a rounded scale by 255 / max, with half the divisor added before dividing. For
    // example, for 10 bits max is 1023, and v = 512 gives (130560 + 511) / 1023 = 128.
    if (bits == 8) return uint8_t(v);
    // The arithmetic is done in 64 bits, so that 32-bit widths (max 2^32 - 1) and the product v *
    // 255 cannot overflow.
    const uint64_t max = (uint64_t(1) << bits) - 1;
    return uint8_t((uint64_t(v) * 255 + max / 2) / max);
}

// Example for 10 bits: zero flips to 512, which Unorm scales to 128, and the most negative code,
// 512, flips to 0.
inline uint8_t Snorm(uint32_t v, int bits) {
    // Two's complement shifted by half the range: the lowest value reads 0, zero
    // 128 (for 8 bits exactly the signed block formats' mapping).
    return Unorm(v ^ (uint32_t(1) << (bits - 1)), bits);
}

inline uint8_t FromFloat(float f) {
    if (!(f > 0.0f)) return 0; // NaN and everything below zero
    if (f >= 1.0f) return 255;
    // Rounds to the nearest value: 0.5 gives 127.5 + 0.5, so 128.
    return uint8_t(f * 255.0f + 0.5f);
}

// A small float of the given exponent and mantissa widths (bias 15, no sign):
// the half floats' layout without their sign bit.
inline float SmallFloat(uint32_t exponent, uint32_t mantissa, int mantissaBits) {
    // An all-ones exponent is infinity when the mantissa is zero and NaN otherwise; FromFloat
    // later turns infinity into 255 and NaN into 0.
    if (exponent == 31) return mantissa ? NAN : INFINITY;
    const float m = float(mantissa) / float(1u << mantissaBits);
    // A zero exponent is denormal: there is no implicit leading one, and the scale is 2^-14, the
    // same as for exponent 1.
    if (exponent == 0) return std::ldexp(m, -14);
    // Example with 6 mantissa bits: exponent 15 and mantissa 32 give 1.5 * 2^0 = 1.5.
    return std::ldexp(1.0f + m, int(exponent) - 15);
}

inline float Half(uint16_t h) {
    // Bits 10 to 14 hold the exponent and bits 0 to 9 the mantissa; the sign is applied
    // afterwards, so a negative half reaches FromFloat below zero and reads as 0.
    const float magnitude = SmallFloat((h >> 10) & 0x1F, h & 0x3FF, 10);
    return (h & 0x8000) ? -magnitude : magnitude;
}

// Every 16-bit code to its byte, and the 11- and 10-bit floats, built once: a
// lookup is many times faster than the arithmetic (halves through ldexp, UNORM
// through a division).
struct Tables16 {
    // Indexed by the raw 16-bit UNORM code.
    uint8_t unorm[65536];
    // Indexed by the raw half bits, sign included.
    uint8_t half[65536];
    uint8_t small11[2048]; // 6 mantissa bits below a 5-bit exponent
    uint8_t small10[1024]; // 5 mantissa bits
    Tables16() {
        for (uint32_t v = 0; v < 65536; ++v) {
            // Matches Unorm(v, 16), where max / 2 is 32767; it fits in 32 bits because 65535 * 255
            // + 32767 stays below 2^32.
            unorm[v] = uint8_t((v * 255 + 32767) / 65535);
            half[v] = FromFloat(Half(uint16_t(v)));
        }
        for (uint32_t v = 0; v < 2048; ++v)
            small11[v] = FromFloat(SmallFloat(v >> 6, v & 0x3F, 6));
        for (uint32_t v = 0; v < 1024; ++v)
            small10[v] = FromFloat(SmallFloat(v >> 5, v & 0x1F, 5));
    }
};

// A function-local static, so the tables are built only on the first call; C++ makes concurrent
// first calls wait for that single construction. They keep 131072 + 3072 bytes for the life of the
// program.
const Tables16& Tables() {
    static const Tables16 tables;
    return tables;
}

// Reinterprets the bits as an IEEE single through memcpy, which keeps within the aliasing rules.
inline float Float32(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline uint32_t Read16(const uint8_t* p) {
    // Reads little-endian, the order the file data is stored in, and works at any alignment.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// Where a pixel goes: one byte of grey, or R, G, B (and A unless the caller
// asked for an opaque picture) in the bitmap's byte order.
struct Writer {
    BYTE* dst;
    Output output;
    // Bytes advanced by each Put: 1, 3 or 4, according to the output.
    int step;
    Writer(BYTE* d, Output o)
        : dst(d), output(o), step(o == Output::Grey8   ? 1
                                  : o == Output::Rgb24 ? 3
                                                       : 4) {}
    // Grey output keeps only r, so callers pass the grey value there; Rgb24 drops alpha. Each call
    // moves one pixel to the right, so calls must come in pixel order.
    void Put(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (output == Output::Grey8) {
            *dst = r;
        } else {
            dst[FI_RGBA_RED] = r;
            dst[FI_RGBA_GREEN] = g;
            dst[FI_RGBA_BLUE] = b;
            if (output == Output::Rgba32) dst[FI_RGBA_ALPHA] = a;
        }
        dst += step;
    }
};

// BT.601 limited range to RGB; k is the code scale (1 for 8-bit codes, 4 for
// 10-bit, 256 for 16-bit).
inline void PutYuv(Writer& out, float y, float u, float v, float k, uint8_t a) {
    // Multiplications by constants the compiler folds at each (inlined) call.
    const float luma = (y - 16.0f * k) * (1.0f / (219.0f * k));
    // Chroma spans 224 codes centred on 128. For an 8-bit example, u = 240 gives pb = 0.5.
    const float pb = (u - 128.0f * k) * (1.0f / (224.0f * k));
    const float pr = (v - 128.0f * k) * (1.0f / (224.0f * k));
    // BT.601 coefficients. For example, y = 235 with u = v = 128 gives luma 1 and pb = pr = 0, so
    // white, 255 on all three channels.
    out.Put(FromFloat(luma + 1.402f * pr), FromFloat(luma - 0.344136f * pb - 0.714136f * pr),
            FromFloat(luma + 1.772f * pb), a);
}

// Reads components one after another, l.bits / 8 bytes each, through read, which turns one
// component into a byte. Components the layout lacks keep their defaults: green 0, blue the kind's
// zero (128 for SNORM) and alpha 255. A single component is copied into green and blue to make
// grey.
template <typename Read>
void DecodeComponents(const Info& info, const uint8_t* src, Writer& out, Read read) {
    const Layout& l = info.layout;
    const uint32_t bytes = l.bits / 8;
    const uint8_t blue = l.kind == ValueKind::Snorm ? 128 : 0;
    for (uint32_t x = 0; x < info.width; ++x) {
        uint8_t c[4] = {0, 0, blue, 255};
        for (int i = 0; i < l.components; ++i, src += bytes)
            c[i] = read(src);
        if (l.components == 1) c[1] = c[2] = c[0];
        out.Put(c[0], c[1], c[2], c[3]);
    }
}

// A row of a high-range layout through the caller's exposure and tone curve;
// alpha as the plain decode gives it.
void DecodeToneMappedRow(const Info& info, const uint8_t* src, Writer& out) {
    // thread_local, so rows decoded on several threads each use their own buffer; it is reused
    // from row to row and only grows when a wider row comes.
    thread_local std::vector<float> row;
    row.resize(size_t(info.width) * 4);
    DecodeFloatLayoutRow(info, src, row.data());
    const ToneMapper mapper(info.tones, false);
    const float* pixel = row.data();
    for (uint32_t x = 0; x < info.width; ++x, pixel += 4) {
        uint8_t rgb[3];
        mapper.Map(pixel, rgb);
        // Alpha is not tone-mapped: it is only clamped to 0..1 and scaled.
        out.Put(rgb[0], rgb[1], rgb[2], FromFloat(pixel[3]));
    }
}

} // namespace

void DecodeFloatLayoutRow(const Info& info, const uint8_t* src, float* rgba) {
    const Layout& l = info.layout;
    const uint32_t w = info.width;
    switch (l.packing) {
    case Packing::Components: {
        // Every half as a float, built the first time a high-range picture is
        // tone-mapped: a lookup instead of a power of two a value.
        static const std::vector<float> halves = [] {
            std::vector<float> all(65536);
            for (uint32_t h = 0; h < 65536; ++h)
                all[h] = Half(uint16_t(h));
            return all;
        }();
        const uint32_t bytes = l.bits / 8;
        for (uint32_t x = 0; x < w; ++x, rgba += 4) {
            float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            // Four-byte components are read as 32-bit floats; every other width here is read as a
            // half.
            for (int i = 0; i < l.components; ++i, src += bytes)
                c[i] = bytes == 4 ? Float32(Read32(src)) : halves[Read16(src)];
            if (l.components == 1) c[1] = c[2] = c[0];
            std::copy(c, c + 4, rgba);
        }
        return;
    }
    case Packing::Rg11B10F:
        for (uint32_t x = 0; x < w; ++x, src += 4, rgba += 4) {
            // Red sits in bits 0 to 10 and green in bits 11 to 21; blue takes bits 22 to 31, with
            // one mantissa bit fewer.
            const uint32_t v = Read32(src), r = v & 0x7FF, g = (v >> 11) & 0x7FF, b = v >> 22;
            rgba[0] = SmallFloat(r >> 6, r & 0x3F, 6);
            rgba[1] = SmallFloat(g >> 6, g & 0x3F, 6);
            rgba[2] = SmallFloat(b >> 5, b & 0x1F, 5);
            rgba[3] = 1.0f;
        }
        return;
    case Packing::Rgb9E5:
        for (uint32_t x = 0; x < w; ++x, src += 4, rgba += 4) {
            const uint32_t v = Read32(src);
            // Bits 27 to 31 hold the shared exponent. The 9-bit mantissas have no implied one,
            // hence the extra -9. For example, exponent 15 with mantissa 256 gives 256 * 2^-9 =
            // 0.5.
            const float scale = std::ldexp(1.0f, int(v >> 27) - 15 - 9);
            rgba[0] = float(v & 0x1FF) * scale;
            rgba[1] = float((v >> 9) & 0x1FF) * scale;
            rgba[2] = float((v >> 18) & 0x1FF) * scale;
            rgba[3] = 1.0f;
        }
        return;
    default:
        // Packings that are not high-range come out as zeros, and src is not read.
        std::fill(rgba, rgba + size_t(w) * 4, 0.0f);
        return;
    }
}

// Resets the fields that the row decoders and the row stride rely on. groupPixels stays 1 unless
// the packing groups pixels, and chromaRows is written only for the planar packings.
void SetLayout(Info& info, const Layout& layout, uint32_t chromaRows) {
    const Layout& e = layout;
    info.format = Format::Layout;
    info.blockCompressed = false;
    info.layout = layout;
    info.groupPixels = 1;
    switch (e.packing) {
    case Packing::Components:
        // Example: four 16-bit components give 8 bytes and Rgba32, while two components give Rgb24
        // with blue filled in by the decoder.
        info.bytesPerPixel = uint32_t(e.components) * e.bits / 8;
        info.output = e.components == 1   ? Output::Grey8
                      : e.components == 4 ? Output::Rgba32
                                          : Output::Rgb24;
        break;
    case Packing::Bits1:
        info.bytesPerPixel = 1;
        // Eight 1-bit pixels share one byte, so a group is one byte holding eight pixels.
        info.groupPixels = 8;
        info.output = Output::Grey8;
        break;
    case Packing::RgbgPairs:
    case Packing::GrgbPairs:
    case Packing::Yuy2:
    case Packing::Uyvy:
        // Two pixels share four bytes: each has its own luma or green, and the pair shares the
        // other two values.
        info.bytesPerPixel = 4;
        info.groupPixels = 2;
        info.output = Output::Rgb24;
        break;
    case Packing::Y2xx:
        // Four 16-bit codes describe two pixels.
        info.bytesPerPixel = 8;
        info.groupPixels = 2;
        info.output = Output::Rgb24;
        break;
    case Packing::Nv12:
    case Packing::P01x:
        // Rows of luma padded to an even width; then the chroma plane, rows
        // of the same length, one for every two rows of luma (every row
        // for the 4:2:2 P208).
        info.bytesPerPixel = e.packing == Packing::P01x ? 4 : 2;
        info.groupPixels = 2;
        info.chromaRows = chromaRows;
        info.output = Output::Rgb24;
        break;
    case Packing::Y416:
        // One 16-bit code each for U, Y, V and A per pixel, with no grouping.
        info.bytesPerPixel = 8;
        info.output = Output::Rgba32;
        break;
    case Packing::Rgb10A2:
    case Packing::XrBias:
    case Packing::Ayuv:
    case Packing::Y410:
        info.bytesPerPixel = 4;
        // The 2-bit alpha (or AYUV's alpha byte) is kept, so these layouts give 32 bits.
        info.output = Output::Rgba32;
        break;
    case Packing::Rg11B10F:
    case Packing::Rgb9E5:
        info.bytesPerPixel = 4;
        info.output = Output::Rgb24;
        break;
    }
}

// src is one file row and dst one scan line sized for info.output. chroma must point at the
// matching chroma row for Nv12 and P01x; the other packings never read it.
void DecodeLayoutRow(const Info& info, const uint8_t* src, BYTE* dst, const uint8_t* chroma) {
    Writer out(dst, info.output);
    // High-range layouts with active tones skip the per-packing clamping below and take the float
    // path instead.
    if (info.hdr && info.tones.Active()) {
        DecodeToneMappedRow(info, src, out);
        return;
    }
    const Layout& l = info.layout;
    const uint32_t w = info.width;
    switch (l.packing) {
    case Packing::Components:
        // Floats are tested first, so width alone never sends halves into the integer paths.
        // 16-bit integers use the table, with the top bit flipped for SNORM; the remaining 32-bit
        // integers use Unorm or Snorm over the full 32-bit range.
        if (l.kind == ValueKind::Float && l.bits == 32)
            DecodeComponents(info, src, out,
                             [](const uint8_t* p) { return FromFloat(Float32(Read32(p))); });
        else if (l.kind == ValueKind::Float)
            DecodeComponents(info, src, out,
                             [&t = Tables()](const uint8_t* p) { return t.half[Read16(p)]; });
        else if (l.bits == 8)
            DecodeComponents(info, src, out, [s = l.kind == ValueKind::Snorm](const uint8_t* p) {
                // Flipping the top bit is Snorm for 8 bits: -128 becomes 0 and 0 becomes 128.
                return s ? uint8_t(*p ^ 0x80) : *p;
            });
        else if (l.bits == 16)
            DecodeComponents(info, src, out,
                             [&t = Tables(), flip = l.kind == ValueKind::Snorm ? 0x8000u : 0u](
                                 const uint8_t* p) { return t.unorm[Read16(p) ^ flip]; });
        else
            DecodeComponents(info, src, out, [s = l.kind == ValueKind::Snorm](const uint8_t* p) {
                return s ? Snorm(Read32(p), 32) : Unorm(Read32(p), 32);
            });
        return;
    case Packing::Rgb10A2:
        for (uint32_t x = 0; x < w; ++x, src += 4) {
            const uint32_t v = Read32(src);
            // 10:10:10:2 with red lowest. The 2-bit alpha scales to 0, 85, 170 or 255.
            out.Put(Unorm(v & 0x3FF, 10), Unorm((v >> 10) & 0x3FF, 10),
                    Unorm((v >> 20) & 0x3FF, 10), Unorm(v >> 30, 2));
        }
        return;
    case Packing::XrBias:
        // The extended-range codes: 384 is 0.0 and 894 is 1.0.
        for (uint32_t x = 0; x < w; ++x, src += 4) {
            const uint32_t v = Read32(src);
            // For (c - 384) / 510, 384 gives 0 and 894 gives 1; codes below 384 clamp to 0 and
            // codes above 894 clamp to 255.
            auto xr = [](uint32_t c) { return FromFloat((float(c) - 384.0f) / 510.0f); };
            out.Put(xr(v & 0x3FF), xr((v >> 10) & 0x3FF), xr((v >> 20) & 0x3FF), Unorm(v >> 30, 2));
        }
        return;
    case Packing::Rg11B10F: {
        const Tables16& t = Tables();
        for (uint32_t x = 0; x < w; ++x, src += 4) {
            const uint32_t v = Read32(src);
            // Blue's 10 bits index the table with 5 mantissa bits.
            out.Put(t.small11[v & 0x7FF], t.small11[(v >> 11) & 0x7FF], t.small10[v >> 22], 255);
        }
        return;
    }
    case Packing::Rgb9E5:
        for (uint32_t x = 0; x < w; ++x, src += 4) {
            const uint32_t v = Read32(src);
            const float scale = std::ldexp(1.0f, int(v >> 27) - 15 - 9);
            auto channel = [&](uint32_t m) { return FromFloat(float(m) * scale); };
            // The same decoding as the float path, clamped per channel.
            out.Put(channel(v & 0x1FF), channel((v >> 9) & 0x1FF), channel((v >> 18) & 0x1FF), 255);
        }
        return;
    case Packing::Bits1:
        for (uint32_t x = 0; x < w; ++x) {
            // The most significant bit is the leftmost pixel. For example, x = 9 reads bit 6 of
            // byte 1.
            const uint8_t grey = (src[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            out.Put(grey, grey, grey, 255);
        }
        return;
    case Packing::RgbgPairs:
    case Packing::GrgbPairs: {
        const bool rgbg = l.packing == Packing::RgbgPairs;
        for (uint32_t x = 0; x < w; ++x) {
            // Each 4-byte group covers two pixels that share red and blue. For RgbgPairs, pixel x
            // = 3 uses group 1 and takes its green from byte 3.
            const uint8_t* pair = src + 4 * (x / 2);
            const uint8_t r = rgbg ? pair[0] : pair[1], b = rgbg ? pair[2] : pair[3];
            const uint8_t g = rgbg ? pair[1 + 2 * (x % 2)] : pair[2 * (x % 2)];
            out.Put(r, g, b, 255);
        }
        return;
    }
    case Packing::Yuy2:
    case Packing::Uyvy: {
        const bool yuy2 = l.packing == Packing::Yuy2;
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* pair = src + 4 * (x / 2);
            // YUY2 stores Y0 U Y1 V and UYVY stores U Y0 V Y1, so UYVY moves each luma one byte
            // later.
            const uint8_t y = yuy2 ? pair[2 * (x % 2)] : pair[1 + 2 * (x % 2)];
            const uint8_t u = yuy2 ? pair[1] : pair[0], v = yuy2 ? pair[3] : pair[2];
            PutYuv(out, y, u, v, 1.0f, 255);
        }
        return;
    }
    case Packing::Y2xx:
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* pair = src + 8 * (x / 2);
            // Four 16-bit codes, Y0 U Y1 V; k = 256 scales the limited-range levels to 16-bit
            // codes.
            PutYuv(out, float(Read16(pair + 4 * (x % 2))), float(Read16(pair + 2)),
                   float(Read16(pair + 6)), 256.0f, 255);
        }
        return;
    case Packing::Ayuv:
        // Bytes are in the order V, U, Y, A.
        for (uint32_t x = 0; x < w; ++x, src += 4)
            PutYuv(out, src[2], src[1], src[0], 1.0f, src[3]);
        return;
    case Packing::Y410:
        for (uint32_t x = 0; x < w; ++x, src += 4) {
            const uint32_t v = Read32(src);
            // U sits in bits 0 to 9, Y in 10 to 19 and V in 20 to 29, with the 2-bit alpha on top;
            // k = 4 is for 10-bit codes.
            PutYuv(out, float((v >> 10) & 0x3FF), float(v & 0x3FF), float((v >> 20) & 0x3FF), 4.0f,
                   Unorm(v >> 30, 2));
        }
        return;
    case Packing::Nv12:
    case Packing::P01x: {
        // Luma samples, then U and V interleaved at half the width.
        const bool wide = l.packing == Packing::P01x;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t pair = x / 2;
            // Each pair of pixels shares one U/V pair: 2 bytes for NV12, or two 16-bit codes for
            // P01x.
            if (wide)
                PutYuv(out, float(Read16(src + 2 * x)), float(Read16(chroma + 4 * pair)),
                       float(Read16(chroma + 4 * pair + 2)), 256.0f, 255);
            else
                PutYuv(out, src[x], chroma[2 * pair], chroma[2 * pair + 1], 1.0f, 255);
        }
        return;
    }
    case Packing::Y416:
        // Per pixel, the 16-bit codes are U, Y, V and A, in that order.
        for (uint32_t x = 0; x < w; ++x, src += 8)
            PutYuv(out, float(Read16(src + 2)), float(Read16(src)), float(Read16(src + 4)), 256.0f,
                   Unorm(Read16(src + 6), 16));
        return;
    }
}

} // namespace tarvix::dds
