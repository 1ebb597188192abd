#pragma once
// The high-range formats (BC6H, the float layouts) made viewable: each linear
// value is exposed, then clamped as stored, or taken through a tone curve and
// the sRGB transfer function, to 8 bits.

#include "dds/DdsHeader.h"

#include <cstdint>

namespace tarvix::dds {

class Source;

// NaN, infinite and negative values count as 0.
inline float Usable(float v) {
    return v > 0.0f && v <= 3.4028235e38f ? v : 0.0f;
}

// The luminance of a linear colour.
inline float Luminance(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

class ToneMapper {
public:
    // truncate: clamped values are truncated to 8 bits rather than rounded,
    // as the format's plain decode does (BC6H).
    ToneMapper(const Tones& tones, bool truncate);
    // Three linear values to three bytes.
    void Map(const float* rgb, uint8_t* out) const;
    // What a value's exposure makes of it (Usable, times 2^exposure).
    float Exposed(float v) const { return Usable(v) * scale_; }

private:
    HdrMode mode_;
    float scale_;
    float inverseWhite2_; // Reinhard: 1 / W²
    bool truncate_;
};

// The largest luminance of the exposed picture info chooses (over every face
// of a cross or strip), for the Reinhard curve; false when the file could not
// be read.
bool MeasureWhite(const Source& source, const Info& info, float* white);

} // namespace tarvix::dds
