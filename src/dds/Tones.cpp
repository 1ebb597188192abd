/*
 * Turns high-range linear pixels into 8-bit ones and finds the white the Reinhard curve needs.
 * ToneMapper holds a request's exposure scale and curve choice; Map exposes each channel, then
 * clamps it or runs it through a curve and an sRGB step table. MeasureWhite reads the chosen
 * surface, or each cell of a cross or strip, in chunks of about 256 KiB, decodes rows or BC6H
 * blocks to floats and keeps the largest exposed luminance.
 */
#include "dds/Tones.h"

#include "dds/BlockDecoders.h"
#include "dds/DdsReader.h"
#include "dds/Layouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace tarvix::dds {
namespace {

// The linear values at which the sRGB transfer function, rounded to 8 bits,
// steps up to 1, 2, ... 255: the curve inverted once at each half step, so that
// a pixel costs a search of 255 values instead of a power.
const std::array<float, 255>& SrgbSteps() {
    static const std::array<float, 255> steps = [] {
        std::array<float, 255> s{};
        for (int b = 1; b <= 255; ++b) {
            // b - 0.5 over 255 is the encoded value where rounding moves from b-1 to b; for b = 1
            // that is about 0.00196, on the linear part of the curve, giving about 0.000152.
            const double e = (b - 0.5) / 255.0;
            s[size_t(b - 1)] = float(e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4));
        }
        return s;
    }();
    return steps;
}

// The sRGB transfer function of a linear value, to 8 bits, rounded.
uint8_t EncodeSrgb(float v) {
    const std::array<float, 255>& steps = SrgbSteps();
    // upper_bound counts the steps at or below v, which is the rounded byte: v below the first
    // step gives 0, and any v at or past the last step gives 255, so values above 1 clamp without
    // a test.
    return uint8_t(std::upper_bound(steps.begin(), steps.end(), v) - steps.begin());
}

// The common fitted curve of the film tone scale.
float Filmic(float x) {
    // Zero maps to 0 and large values approach 2.51 / 2.43, about 1.03; an input of 1 gives 2.54 /
    // 3.16, about 0.80.
    return x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f);
}

} // namespace

ToneMapper::ToneMapper(const Tones& tones, bool truncate)
    : mode_(tones.mode), scale_(std::exp2(tones.exposure)),
      inverseWhite2_(tones.white > 0.0f ? 1.0f / (tones.white * tones.white) : 0.0f),
      truncate_(truncate) {}

void ToneMapper::Map(const float* rgb, uint8_t* out) const {
    const float r = Exposed(rgb[0]), g = Exposed(rgb[1]), b = Exposed(rgb[2]);
    switch (mode_) {
    case HdrMode::Clamp: {
        const float values[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            // Exposed has already made negatives 0, so only the top needs clamping.
            const float v = std::min(values[c], 1.0f) * 255.0f;
            out[c] = uint8_t(truncate_ ? v : v + 0.5f);
        }
        return;
    }
    case HdrMode::Reinhard: {
        const float l = Luminance(r, g, b);
        // One factor for all three channels keeps their ratios; a luminance equal to the white
        // maps to exactly 1, since W(1 + 1/W) / (1 + W) = 1, and zero luminance gives black.
        const float k = l > 0.0f ? (1.0f + l * inverseWhite2_) / (1.0f + l) : 0.0f;
        out[0] = EncodeSrgb(r * k), out[1] = EncodeSrgb(g * k), out[2] = EncodeSrgb(b * k);
        return;
    }
    case HdrMode::Filmic:
        out[0] = EncodeSrgb(Filmic(r)), out[1] = EncodeSrgb(Filmic(g)),
        out[2] = EncodeSrgb(Filmic(b));
        return;
    }
}

bool MeasureWhite(const Source& source, const Info& info, float* white) {
    // Only Exposed is used here, so the truncate flag does not matter.
    const ToneMapper exposure(info.tones, false);
    float largest = 0.0f;
    auto take = [&](const float* rgba, size_t pixels, size_t stride) {
        for (size_t i = 0; i < pixels; ++i, rgba += stride)
            largest =
                std::max(largest, Luminance(exposure.Exposed(rgba[0]), exposure.Exposed(rgba[1]),
                                            exposure.Exposed(rgba[2])));
    };
    std::vector<uint64_t> offsets;
    if (info.cells.empty())
        offsets.push_back(info.dataOffset);
    else
        for (const Cell& cell : info.cells)
            offsets.push_back(cell.offset);
    const uint64_t rowBytes = info.RowBytes();
    const uint32_t chunkRows =
        uint32_t(std::max<uint64_t>(1, (256 * 1024) / std::max<uint64_t>(1, rowBytes)));
    const bool blocks = info.blockCompressed;
    std::vector<uint8_t> buffer;
    std::vector<float> row;
    try {
        buffer.resize(size_t(rowBytes) * std::min(chunkRows, info.Rows()));
        // A BC6H block decodes to 4 x 4 pixels of 3 floats (48); a float layout row to 4 floats a
        // pixel.
        row.resize(blocks ? 48 : size_t(info.width) * 4);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as the file not being read.
        return false;
    }
    for (const uint64_t offset : offsets) {
        for (uint32_t first = 0; first < info.Rows(); first += chunkRows) {
            const uint32_t count = std::min(chunkRows, info.Rows() - first);
            if (!source.Read(offset + uint64_t(first) * rowBytes, size_t(rowBytes) * count,
                             buffer.data()))
                return false;
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* bytes = buffer.data() + size_t(rowBytes) * i;
                if (!blocks) {
                    DecodeFloatLayoutRow(info, bytes, row.data());
                    take(row.data(), info.width, 4);
                    continue;
                }
                // Only the pixels inside the picture: a block may reach past
                // its edge.
                const uint32_t y0 = (first + i) * 4;
                // Each row of blocks covers 4 pixel rows; for a height of 10 the last one, at y0 =
                // 8, keeps 2.
                const uint32_t rows = std::min(4u, info.height - y0);
                for (uint32_t bx = 0; bx * 4 < info.width; ++bx) {
                    DecodeBc6hFloat(bytes + size_t(bx) * info.blockBytes, row.data(),
                                    info.format == Format::Bc6hSigned);
                    const uint32_t cols = std::min(4u, info.width - bx * 4);
                    for (uint32_t r = 0; r < rows; ++r)
                        take(row.data() + 12 * r, cols, 3);
                }
            }
        }
    }
    // A black picture still has a white: every pixel then maps to black.
    *white = std::max(largest, 1e-30f);
    return true;
}

} // namespace tarvix::dds
