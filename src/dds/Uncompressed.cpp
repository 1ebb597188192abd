/*
 * Decodes one row of an uncompressed surface into the row of the output bitmap. MaskChannel finds
 * a channel's shift and width from its bit mask, ReadPixel gathers a little-endian pixel of the
 * format's byte count, and DecodePixelRow switches on the format: colour formats go through put,
 * which writes 4 bytes a pixel for Rgba32 output and 3 otherwise, grey formats write one byte a
 * pixel, and the float and packed layouts go to DecodeLayoutRow.
 */
#include "dds/Uncompressed.h"

#include "dds/Layouts.h"

#include <cstring>

namespace tarvix::dds {
namespace {

struct MaskChannel {
    uint32_t mask;
    int shift;
    int bits;
    // Only the lowest run of set bits counts: a mask of 0x00F0 gives shift 4 and 4 bits; a zero
    // mask leaves both 0.
    explicit MaskChannel(uint32_t m) : mask(m), shift(0), bits(0) {
        if (!m) return;
        while (!((m >> shift) & 1u))
            ++shift;
        uint32_t v = m >> shift;
        while (v & 1u)
            ++bits, v >>= 1;
    }
    uint8_t Get(uint32_t pixel) const { return ScaleToByte((pixel & mask) >> shift, bits); }
};

// Rounded to the nearest byte: the rule of the signed layouts.
uint8_t UnormByte(uint32_t v, int bits) {
    if (bits == 8) return uint8_t(v);
    const uint64_t max = (uint64_t(1) << bits) - 1;
    // For 5 bits the maximum is 31 and a value of 16 gives (4080 + 15) / 31 = 132; 8 bits pass
    // unchanged.
    return uint8_t((uint64_t(v) * 255 + max / 2) / max);
}

uint32_t ReadPixel(const uint8_t* p, uint32_t bytes) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

} // namespace

void DecodePixelRow(const Info& info, const uint8_t* palette, const uint8_t* src, BYTE* dst,
                    const uint8_t* chroma) {
    const uint32_t w = info.width;
    // Colour formats write 4 bytes a pixel, or 3 when the caller asked for an
    // opaque picture; the alpha byte is then simply not written.
    const bool alpha = info.output == Output::Rgba32;
    const int step = alpha ? 4 : 3;
    auto put = [&](BYTE* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        p[FI_RGBA_RED] = r;
        p[FI_RGBA_GREEN] = g;
        p[FI_RGBA_BLUE] = b;
        if (alpha) p[FI_RGBA_ALPHA] = a;
    };
    switch (info.format) {
    case Format::Masked: {
        const MaskChannel r(info.masks.r), g(info.masks.g), b(info.masks.b), a(info.masks.a);
        const uint32_t bpp = info.bytesPerPixel;
        for (uint32_t x = 0; x < w; ++x, src += bpp, dst += step) {
            const uint32_t v = ReadPixel(src, bpp);
            put(dst, r.Get(v), g.Get(v), b.Get(v), a.Get(v));
        }
        return;
    }
    case Format::Rgba8:
        for (uint32_t x = 0; x < w; ++x, src += 4, dst += step)
            put(dst, src[0], src[1], src[2], src[3]);
        return;
    case Format::Bgra8:
        if (alpha) {
            // With alpha the row is taken over 4 bytes a pixel unchanged; without it each pixel is
            // rearranged into 3 bytes.
            std::memcpy(dst, src, size_t(w) * 4);
            return;
        }
        for (uint32_t x = 0; x < w; ++x, src += 4, dst += 3)
            put(dst, src[2], src[1], src[0], 255);
        return;
    case Format::Luminance8:
    case Format::Alpha8:
        std::memcpy(dst, src, w);
        return;
    case Format::Luminance16:
        for (uint32_t x = 0; x < w; ++x, src += 2)
            dst[x] = uint8_t((uint32_t(src[0] | src[1] << 8) + 128) / 257);
        return;
    case Format::LuminanceAlpha8: {
        const MaskChannel l(info.masks.r), a(info.masks.a);
        const uint32_t bpp = info.bytesPerPixel;
        for (uint32_t x = 0; x < w; ++x, src += bpp, dst += step) {
            const uint32_t v = ReadPixel(src, bpp);
            const uint8_t grey = l.Get(v);
            put(dst, grey, grey, grey, a.Get(v));
        }
        return;
    }
    case Format::Layout:
        DecodeLayoutRow(info, src, dst, chroma);
        return;
    case Format::Palette8:
        for (uint32_t x = 0; x < w; ++x, dst += step) {
            // Each palette entry is 4 bytes, indexed by the pixel's byte; PaletteAlpha8 below
            // takes its alpha from the pixel's second byte instead.
            const uint8_t* entry = palette + 4 * src[x];
            put(dst, entry[0], entry[1], entry[2], entry[3]);
        }
        return;
    case Format::PaletteAlpha8:
        for (uint32_t x = 0; x < w; ++x, src += 2, dst += step) {
            const uint8_t* entry = palette + 4 * src[0];
            put(dst, entry[0], entry[1], entry[2], src[1]);
        }
        return;
    case Format::Bump: {
        // Signed channels are shifted by half their range (zero reads 128, as
        // the signed block formats do); a missing third channel is that zero.
        const MaskChannel c[4] = {MaskChannel(info.masks.r), MaskChannel(info.masks.g),
                                  MaskChannel(info.masks.b), MaskChannel(info.masks.a)};
        const uint32_t bpp = info.bytesPerPixel;
        for (uint32_t x = 0; x < w; ++x, src += bpp, dst += step) {
            const uint32_t v = ReadPixel(src, bpp);
            // Channels the masks leave out stay 0, blue the signed zero 128, alpha opaque.
            uint8_t out[4] = {0, 0, 128, 255};
            for (int i = 0; i < 4; ++i) {
                if (!c[i].mask) continue;
                uint32_t value = (v & c[i].mask) >> c[i].shift;
                // Flipping the top bit turns a two's-complement value into one offset by half the
                // range: for 8 bits, 0 reads 128, -128 reads 0 and 127 reads 255.
                if (info.signedMask & (1u << i)) value ^= uint32_t(1) << (c[i].bits - 1);
                out[i] = UnormByte(value, c[i].bits);
            }
            put(dst, out[0], out[1], out[2], out[3]);
        }
        return;
    }
    default:
        // Formats not listed write nothing to the row.
        return;
    }
}

} // namespace tarvix::dds
