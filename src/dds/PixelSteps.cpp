#include "dds/PixelSteps.h"

#include <algorithm>
#include <cmath>

namespace tarvix::dds {

// The decoded pixels of one row in the format's own layout (native) through the
// steps the caller chose, into a row of the bitmap: 24 bits, or the grey of
// the one channel asked for.
void FinishRow(const Info& info, const BYTE* src, BYTE* dst) {
    const int in = BytesOfOutput(info.native), out = BytesOfOutput(info.output);
    const bool alpha = info.native == Output::Rgba32;
    // A single-channel format is grey, or (A8) alpha over black.
    const bool alphaOnly = info.format == Format::Alpha8;
    const uint32_t bg = info.background.value_or(0);
    const int bgR = int(bg >> 16 & 0xFF), bgG = int(bg >> 8 & 0xFF), bgB = int(bg & 0xFF);
    for (uint32_t x = 0; x < info.width; ++x, src += in, dst += out) {
        float r, g, b;
        int a = 255;
        if (in == 1) {
            r = g = b = alphaOnly ? 0.0f : float(src[0]);
            if (alphaOnly) a = src[0];
        } else {
            r = src[FI_RGBA_RED], g = src[FI_RGBA_GREEN], b = src[FI_RGBA_BLUE];
            if (alpha) a = src[FI_RGBA_ALPHA];
        }
        if (info.rxgb) r = float(a), a = 255;
        if (info.decodeMarker) {
            // The YCoCg-DXT rule: luma in alpha, the chroma pair in red and
            // green (offset by half the range), a scale in blue when scaled.
            const float offset = 0.5f * 256.0f / 255.0f;
            if (info.marker == EditorMarker::AlphaExponent) {
                const float k = float(a) / 255.0f;
                r *= k, g *= k, b *= k;
            } else {
                const float y = float(a) / 255.0f;
                float co = r / 255.0f - offset, cg = g / 255.0f - offset;
                if (info.marker == EditorMarker::YCoCgScaled) {
                    const float scale = 1.0f / ((255.0f / 8.0f) * (b / 255.0f) + 1.0f);
                    co *= scale, cg *= scale;
                }
                r = (y + co - cg) * 255.0f, g = (y + cg) * 255.0f, b = (y - co - cg) * 255.0f;
            }
            a = 255;
        }
        if (info.rebuild != Info::Normal::None) {
            if (info.rebuild == Info::Normal::FromAlphaGreen) r = float(a);
            const float nx = r / 255.0f * 2.0f - 1.0f, ny = g / 255.0f * 2.0f - 1.0f;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            b = (nz + 1.0f) * 0.5f * 255.0f;
            a = 255;
        }
        auto byte = [](float v) { return BYTE(std::clamp(int(std::lround(v)), 0, 255)); };
        switch (info.channel) {
        case Channel::R:
            *dst = byte(r);
            continue;
        case Channel::G:
            *dst = byte(g);
            continue;
        case Channel::B:
            *dst = byte(b);
            continue;
        case Channel::A:
            *dst = BYTE(a);
            continue;
        case Channel::All:
            break;
        }
        if (info.Composites() && a < 255) {
            // Straight alpha weighs the colour; premultiplied alpha already has.
            const float k = float(a) / 255.0f, rest = 1.0f - k;
            const float w = info.premultiplied ? 1.0f : k;
            r = r * w + float(bgR) * rest, g = g * w + float(bgG) * rest,
            b = b * w + float(bgB) * rest;
        }
        dst[FI_RGBA_RED] = byte(r);
        dst[FI_RGBA_GREEN] = byte(g);
        dst[FI_RGBA_BLUE] = byte(b);
    }
}

} // namespace tarvix::dds
