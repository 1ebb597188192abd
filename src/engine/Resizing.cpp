/*
 * Turns the resize settings into a target size and a filter, bounds what a step may produce, and
 * decides whether the resampler is worth loading; callers take ResizedSize's result and check it
 * against WithinStepLimits and WorthTheResampler.
 */
#include "engine/Resizing.h"

#include <algorithm>
#include <cmath>

namespace tarvix {

// Taking doubles keeps width * height from overflowing; 65535 x 65535 passes the side limits but
// fails the 2^28 pixel limit.
bool WithinStepLimits(double width, double height) {
    return width >= 1 && height >= 1 && width <= double(kMaxStepSide) &&
           height <= double(kMaxStepSide) && width * height <= double(kMaxStepPixels);
}

// Unit 0 keeps value as pixels and unit 1 reads it as a percentage of current; any other unit
// gives 0, which ResizedSize takes as no resize. For example, 50% of 333 is 166.5, which rounds to
// 166.
int ScaleByUnit(int value, int unit, int current) {
    if (unit == 0) return value;
    if (unit == 1) {
        const double scaled = std::nearbyint(value / 100.0 * current); // ties to even
        // A result outside int's range also gives 0.
        if (scaled > 2147483647.0 || scaled < -2147483648.0) return 0;
        return int(scaled);
    }
    return 0;
}

FREE_IMAGE_FILTER ResizeFilter(int code) {
    switch (code) {
    case 0:
        return FILTER_BOX;
    case 1:
        return FILTER_BILINEAR;
    case 2:
        return FILTER_BSPLINE;
    case 3:
        return FILTER_BICUBIC;
    case 4:
        return FILTER_CATMULLROM;
    case 5:
        return FILTER_LANCZOS3;
    default:
        // An unknown code falls back to bicubic.
        return FILTER_BICUBIC;
    }
}

// The size a resize gives a picture of width x height, or nothing when it
// leaves the picture as it is. The size may be beyond what a step may make.
std::optional<std::pair<long, long>> ResizedSize(int width, int height, const Settings& s) {
    if (!s.doImageResize) return std::nullopt;
    const int targetWidth = ScaleByUnit(s.imageWidth, s.imageWidthUnit, width);
    const int targetHeight = ScaleByUnit(s.imageHeight, s.imageHeightUnit, height);
    if (targetWidth <= 0 || targetHeight <= 0) return std::nullopt;
    if (width == targetWidth && height == targetHeight) return std::nullopt;
    // Resize type 1 leaves the picture as it is only when both sides are already below their
    // targets.
    if (s.imageResizeType == 1 && width < targetWidth && height < targetHeight) return std::nullopt;
    long newWidth = targetWidth, newHeight = targetHeight;
    // Only the target of the picture's longer side is used. For example, 4000 x 3000 with a target
    // width of 1000 gives a ratio of 1.3333 and a height of lround(750) = 750.
    if (s.keepAspectRatio) {
        if (width >= height) {
            const float ratio = float(width) / float(height);
            newHeight = std::lround(float(targetWidth) / ratio);
        } else {
            const float ratio = float(height) / float(width);
            newWidth = std::lround(float(targetHeight) / ratio);
        }
    }
    return std::pair(newWidth, newHeight);
}

bool WorthTheResampler(int srcWidth, int srcHeight, int width, int height) {
    // 512 * 512 is 262144; either the source or the result reaching it is enough, so 600 x 600
    // reduced to 100 x 100 qualifies.
    constexpr uint64_t kMinPixels = 512 * 512;
    return std::max(uint64_t(srcWidth) * uint64_t(srcHeight), uint64_t(width) * uint64_t(height)) >=
           kMinPixels;
}

} // namespace tarvix
