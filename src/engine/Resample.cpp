// The resampler's weights, its two passes and their vector kernels (one
// build for every processor: the kernels are compiled for each target and the
// best the processor runs is chosen on first use).

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/Resample.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

HWY_BEFORE_NAMESPACE();
namespace tarvix {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// One destination row from taps source rows of n bytes each: the weighted
// sum of each byte, rounded half up and held to 0..255. In double precision
// and in the image library's order (a product, then a sum, tap by tap), so
// every sum is the library's to the bit.
void BlendRows(const double* weights, const uint8_t* const* rows, int taps, size_t n,
               uint8_t* out) {
    const hn::ScalableTag<double> dd;
    const hn::Rebind<int32_t, decltype(dd)> di;
    const hn::Rebind<uint8_t, decltype(dd)> du8;
    const size_t lanes = hn::Lanes(dd);
    const auto half = hn::Set(dd, 0.5);
    size_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        auto sum = hn::Zero(dd);
        for (int k = 0; k < taps; ++k) {
            const auto v = hn::PromoteTo(dd, hn::PromoteTo(di, hn::LoadU(du8, rows[k] + x)));
            sum = hn::Add(sum, hn::Mul(hn::Set(dd, weights[k]), v));
        }
        const auto rounded = hn::DemoteTo(di, hn::Floor(hn::Add(sum, half)));
        hn::StoreU(hn::DemoteTo(du8, rounded), du8, out + x);
    }
    for (; x < n; ++x) {
        double sum = 0.0;
        for (int k = 0; k < taps; ++k)
            sum = sum + weights[k] * double(rows[k][x]);
        out[x] = uint8_t(std::clamp(int(std::floor(sum + 0.5)), 0, 255));
    }
}

// One destination row across from a row of channels bytes a pixel (with
// three spare bytes after its last pixel): each pixel's channels widened to
// doubles in the vector, four destination pixels summed side by side so their
// chains of sums overlap, each in the library's order.
void BlendAcross(const uint8_t* row, const int* first, const int* count, const int* offset,
                 const double* weights, int width, int channels, uint8_t* out) {
    const hn::CappedTag<double, 4> dd;
    const hn::Rebind<int32_t, decltype(dd)> di;
    const hn::Rebind<uint8_t, decltype(dd)> du8;
    const size_t lanes = hn::Lanes(dd);
    const auto half = hn::Set(dd, 0.5);
    HWY_ALIGN int32_t done[4][4];
    auto load = [&](int pixel, size_t c) {
        return hn::PromoteTo(dd, hn::PromoteTo(di, hn::LoadU(du8, row + pixel * channels + c)));
    };
    constexpr int kTogether = 4;
    for (int x0 = 0; x0 < width; x0 += kTogether) {
        const int n = std::min(kTogether, width - x0);
        int most = 0;
        for (int j = 0; j < n; ++j)
            most = std::max(most, count[x0 + j]);
        for (size_t c = 0; c < 4; c += lanes) {
            auto s0 = hn::Zero(dd), s1 = hn::Zero(dd), s2 = hn::Zero(dd), s3 = hn::Zero(dd);
            for (int k = 0; k < most; ++k) {
                auto step = [&](int j, decltype(s0)& sum) {
                    const int x = x0 + j;
                    if (j < n && k < count[x])
                        sum = hn::Add(sum, hn::Mul(hn::Set(dd, weights[offset[x] + k]),
                                                   load(first[x] + k, c)));
                };
                step(0, s0);
                step(1, s1);
                step(2, s2);
                step(3, s3);
            }
            hn::StoreU(hn::DemoteTo(di, hn::Floor(hn::Add(s0, half))), di, done[0] + c);
            hn::StoreU(hn::DemoteTo(di, hn::Floor(hn::Add(s1, half))), di, done[1] + c);
            hn::StoreU(hn::DemoteTo(di, hn::Floor(hn::Add(s2, half))), di, done[2] + c);
            hn::StoreU(hn::DemoteTo(di, hn::Floor(hn::Add(s3, half))), di, done[3] + c);
        }
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < channels; ++c)
                out[(x0 + j) * channels + c] = uint8_t(std::clamp(done[j][c], 0, 255));
    }
}

} // namespace HWY_NAMESPACE
} // namespace tarvix
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include "engine/Resample.h"

namespace tarvix {

HWY_EXPORT(BlendRows);
HWY_EXPORT(BlendAcross);

namespace {

constexpr double kPi = 3.1415926535897932384626433832795;

double FilterAt(FREE_IMAGE_FILTER filter, double t) {
    switch (filter) {
    case FILTER_BOX:
        return std::fabs(t) <= 0.5 ? 1.0 : 0.0;
    case FILTER_BILINEAR:
        t = std::fabs(t);
        return t < 1.0 ? 1.0 - t : 0.0;
    case FILTER_BSPLINE:
        t = std::fabs(t);
        if (t < 1) return (4 + t * t * (-6 + 3 * t)) / 6;
        if (t < 2) return (2 - t) * (2 - t) * (2 - t) / 6;
        return 0;
    case FILTER_CATMULLROM:
        // Evaluated on each side as written, so both sides round alike.
        if (t < -2) return 0;
        if (t < -1) return 0.5 * (4 + t * (8 + t * (5 + t)));
        if (t < 0) return 0.5 * (2 + t * t * (-5 - 3 * t));
        if (t < 1) return 0.5 * (2 + t * t * (-5 + 3 * t));
        if (t < 2) return 0.5 * (4 + t * (-8 + t * (5 - t)));
        return 0;
    case FILTER_LANCZOS3: {
        t = std::fabs(t);
        if (t >= 3) return 0;
        auto sinc = [](double v) { return v != 0 ? std::sin(v * kPi) / (v * kPi) : 1.0; };
        return sinc(t) * sinc(t / 3);
    }
    case FILTER_BICUBIC:
    default: {
        // Mitchell and Netravali's cubic with b = c = 1/3.
        const double b = 1 / 3.0, c = 1 / 3.0;
        const double p0 = (6 - 2 * b) / 6, p2 = (-18 + 12 * b + 6 * c) / 6,
                     p3 = (12 - 9 * b - 6 * c) / 6;
        const double q0 = (8 * b + 24 * c) / 6, q1 = (-12 * b - 48 * c) / 6,
                     q2 = (6 * b + 30 * c) / 6, q3 = (-b - 6 * c) / 6;
        t = std::fabs(t);
        if (t < 1) return p0 + t * t * (p2 + t * p3);
        if (t < 2) return q0 + t * (q1 + t * (q2 + t * q3));
        return 0;
    }
    }
}

bool Supported(FREE_IMAGE_FILTER filter) {
    switch (filter) {
    case FILTER_BOX:
    case FILTER_BILINEAR:
    case FILTER_BSPLINE:
    case FILTER_BICUBIC:
    case FILTER_CATMULLROM:
    case FILTER_LANCZOS3:
        return true;
    }
    return false;
}

} // namespace

double ResampleFilterWidth(FREE_IMAGE_FILTER filter) {
    switch (filter) {
    case FILTER_BOX:
        return 0.5;
    case FILTER_BILINEAR:
        return 1.0;
    case FILTER_LANCZOS3:
        return 3.0;
    default:
        return 2.0;
    }
}

ResampleWeights ResampleWeightsFor(FREE_IMAGE_FILTER filter, int destination, int source) {
    ResampleWeights table;
    const double reach = ResampleFilterWidth(filter);
    const double scale = double(destination) / double(source);
    // A reduction widens the filter by the reduction and lowers it as much.
    const double width = scale < 1.0 ? reach / scale : reach;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    const double offset = 0.5 / scale;
    std::vector<double> w;
    for (int u = 0; u < destination; ++u) {
        const double centre = double(u) / scale + offset;
        const int left = std::max(0, int(centre - width + 0.5));
        const int right = std::min(int(centre + width + 0.5), source);
        w.clear();
        double total = 0;
        for (int i = left; i < right; ++i) {
            const double weight =
                filterScale * FilterAt(filter, filterScale * (double(i) + 0.5 - centre));
            w.push_back(weight);
            total += weight;
        }
        if (total > 0 && total != 1)
            for (double& weight : w)
                weight /= total;
        // Weights of nothing at the right end are dropped.
        int count = right - left;
        while (count > 0 && w[size_t(count - 1)] == 0)
            --count;
        table.first.push_back(left);
        table.count.push_back(count);
        table.offset.push_back(int(table.weights.size()));
        for (int k = 0; k < count; ++k)
            table.weights.push_back(w[size_t(k)]);
    }
    return table;
}

namespace {

// Whether the resampler takes this picture: grey with a straight ramp of 256
// shades, or colour without a palette.
bool Takes(FIBITMAP* image, FREE_IMAGE_FILTER filter) {
    if (!image || !Supported(filter) || FreeImage_GetImageType(image) != FIT_BITMAP) return false;
    const unsigned bpp = FreeImage_GetBPP(image);
    return bpp == 8 ? FreeImage_GetColorType(image) == FIC_MINISBLACK : bpp == 24 || bpp == 32;
}

} // namespace

Resampler::Resampler(FREE_IMAGE_FILTER filter, int srcWidth, int srcHeight, int width, int height)
    : filter_(filter), srcWidth_(srcWidth), srcHeight_(srcHeight), width_(width), height_(height) {
    // A copy is the library's; so is a filter or a size this one does not know.
    usable_ = Supported(filter) && width > 0 && height > 0 && srcWidth > 0 && srcHeight > 0 &&
              !(srcWidth == width && srcHeight == height);
    if (!usable_) return;
    across_ = ResampleWeightsFor(filter, width, srcWidth);
    down_ = ResampleWeightsFor(filter, height, srcHeight);
}

FIBITMAP* Resampler::Band(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first,
                          int rows) const {
    const int srcWidth = srcWidth_, srcHeight = srcHeight_, width = width_, height = height_;
    if (!usable_ || !Takes(from, filter_) || rows <= 0 || first < 0 || first + rows > height ||
        top < 0 || bottom > srcHeight || top >= bottom || fromTop < 0 || left < 0)
        return nullptr;
    const int fromHeight = int(FreeImage_GetHeight(from));
    const int channels = int(FreeImage_GetBPP(from) / 8);
    if (left + srcWidth > int(FreeImage_GetWidth(from)) || fromTop + (bottom - top) > fromHeight)
        return nullptr;
    // Source row s of the whole source, counted from the top; only the rows
    // the bitmap holds may be asked for.
    auto source = [&](int s) -> const uint8_t* {
        return FreeImage_GetBits(from) +
               size_t(fromHeight - 1 - (fromTop + s - top)) * FreeImage_GetPitch(from) +
               size_t(left) * channels;
    };
    const ResampleWeights& across = across_;
    const ResampleWeights& down = down_;
    // Rows are weighed from the bottom, as the library keeps them: where a
    // destination row falls exactly between two source rows it takes the
    // lower one, as the library's does. The band's rows need source rows
    // [lowest, highest] of the whole; the bitmap must hold them.
    auto sourceRowOf = [&](int y, int k) {
        const size_t v = size_t(height - 1 - y);
        return srcHeight - 1 - (down.first[v] + k);
    };
    int lowest = srcHeight, highest = -1;
    if (srcHeight != height) {
        for (int y = first; y < first + rows; ++y) {
            const size_t v = size_t(height - 1 - y);
            if (down.count[v] == 0) continue;
            lowest = std::min(lowest, sourceRowOf(y, down.count[v] - 1));
            highest = std::max(highest, sourceRowOf(y, 0));
        }
    } else {
        lowest = first, highest = first + rows - 1;
    }
    if (highest >= 0 && (lowest < top || highest >= bottom)) return nullptr;

    FIBITMAP* out =
        FreeImage_AllocateT(FIT_BITMAP, width, rows, int(FreeImage_GetBPP(from)), 0, 0, 0);
    if (!out) return nullptr;
    FreeImage_SetDotsPerMeterX(out, FreeImage_GetDotsPerMeterX(from));
    FreeImage_SetDotsPerMeterY(out, FreeImage_GetDotsPerMeterY(from));
    auto target = [&](int y) { return FreeImage_GetScanLine(out, rows - 1 - (y - first)); };

    // A row across, copied with spare bytes after its last pixel: a pixel's
    // channels are read four bytes at a time.
    std::vector<uint8_t> spare(size_t(srcWidth) * channels + 4, 0);
    auto acrossRow = [&](const uint8_t* row, uint8_t* to) {
        std::memcpy(spare.data(), row, size_t(srcWidth) * channels);
        HWY_DYNAMIC_DISPATCH(BlendAcross)
        (spare.data(), across.first.data(), across.count.data(), across.offset.data(),
         across.weights.data(), width, channels, to);
    };
    std::vector<const uint8_t*> taps;
    auto downRow = [&](int y, const std::function<const uint8_t*(int)>& row, size_t bytes,
                       uint8_t* to) {
        const size_t v = size_t(height - 1 - y);
        taps.clear();
        for (int k = 0; k < down.count[v]; ++k)
            taps.push_back(row(sourceRowOf(y, k)));
        HWY_DYNAMIC_DISPATCH(BlendRows)
        (down.weights.data() + down.offset[v], taps.data(), int(taps.size()), bytes, to);
    };

    const size_t outBytes = size_t(width) * channels, srcBytes = size_t(srcWidth) * channels;
    if (srcHeight == height) {
        for (int y = first; y < first + rows; ++y)
            acrossRow(source(y), target(y));
    } else if (srcWidth == width) {
        for (int y = first; y < first + rows; ++y)
            downRow(y, source, outBytes, target(y));
    } else if (width <= srcWidth) {
        // Narrowing: across first, each source row the band needs once.
        std::vector<uint8_t> middle(outBytes * size_t(highest - lowest + 1));
        for (int s = lowest; s <= highest; ++s)
            acrossRow(source(s), middle.data() + size_t(s - lowest) * outBytes);
        for (int y = first; y < first + rows; ++y)
            downRow(
                y, [&](int s) { return middle.data() + size_t(s - lowest) * outBytes; }, outBytes,
                target(y));
    } else {
        // Widening: down first, a row at a time, then across.
        std::vector<uint8_t> middle(srcBytes);
        for (int y = first; y < first + rows; ++y) {
            downRow(y, source, srcBytes, middle.data());
            acrossRow(middle.data(), target(y));
        }
    }
    return out;
}

FIBITMAP* ResampleRect(FIBITMAP* image, int width, int height, int left, int top, int right,
                       int bottom, FREE_IMAGE_FILTER filter) {
    if (!image || right > int(FreeImage_GetWidth(image)) ||
        bottom > int(FreeImage_GetHeight(image)) || right <= left || bottom <= top)
        return nullptr;
    return Resampler(filter, right - left, bottom - top, width, height)
        .Band(image, top, left, 0, bottom - top, 0, height);
}

} // namespace tarvix

#endif // HWY_ONCE
