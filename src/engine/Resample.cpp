// The resampler's weights, its two passes and their vector kernels (one
// build for every processor: the kernels are compiled for each target and the
// best the processor runs is chosen on first use).

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/Resample.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace tarvix {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Weights are fixed point with this many bits after the point: the largest
// partial sum of a byte row (255 times the positive weights, at most about
// 1.3) stays inside 32 bits.
constexpr int kFraction = kResampleFraction;
constexpr int32_t kOne = 1 << kFraction;
constexpr int kGroup = kResampleGroup;

// Whether any lane's sum (which holds the half already) lies so near the
// half that the library's double sum must settle it.
template <class D, class V> bool AnyUnsure(D d, V sum, int32_t unsure) {
    const auto fraction = hn::And(sum, hn::Set(d, kOne - 1));
    return !hn::AllFalse(d, hn::Or(hn::Lt(fraction, hn::Set(d, unsure)),
                                   hn::Gt(fraction, hn::Set(d, kOne - unsure))));
}

// Whether one sum (which holds the half already) lies unsure.
inline bool Unsure(int32_t sum, int32_t unsure) {
    const int32_t fraction = sum & (kOne - 1);
    return fraction < unsure || fraction > kOne - unsure;
}

// A sum as the image library makes it: in double precision, a product and a
// sum tap by tap in its order (this file is built without fused
// multiply-adds), rounded half up, held to a byte.
template <class Tap> uint8_t LibrarySum(const double* weights, int taps, Tap tap) {
    double sum = 0.0;
    for (int k = 0; k < taps; ++k)
        sum = sum + weights[k] * double(tap(k));
    return uint8_t(std::clamp(int(std::floor(sum + 0.5)), 0, 255));
}

// One destination row from taps source rows of n bytes each: the weighted
// sum of each byte, rounded half up and held to 0..255, as the library's
// double sum would round it.
void BlendRows(const int32_t* weights, const double* exact, int32_t unsure,
               const uint8_t* const* rows, int taps, size_t n, uint8_t* out) {
    const hn::ScalableTag<int32_t> di;
    const hn::Rebind<uint8_t, decltype(di)> du8;
    const size_t lanes = hn::Lanes(di);
    const auto half = hn::Set(di, kOne / 2);
    auto settle = [&](size_t x) {
        out[x] = LibrarySum(exact, taps, [&](int k) { return rows[k][x]; });
    };
    HWY_ALIGN int32_t sums[hn::MaxLanes(di)];
    size_t x = 0;
    for (; x + lanes <= n; x += lanes) {
        auto sum = half;
        for (int k = 0; k < taps; ++k)
            sum = hn::Add(sum, hn::Mul(hn::Set(di, weights[k]),
                                       hn::PromoteTo(di, hn::LoadU(du8, rows[k] + x))));
        hn::StoreU(hn::DemoteTo(du8, hn::ShiftRight<kFraction>(sum)), du8, out + x);
        if (HWY_UNLIKELY(AnyUnsure(di, sum, unsure))) {
            hn::Store(sum, di, sums);
            for (size_t i = 0; i < lanes; ++i)
                if (Unsure(sums[i], unsure)) settle(x + i);
        }
    }
    for (; x < n; ++x)
        settle(x);
}

// One destination row across. Destination pixels lie in lanes, in groups of
// kGroup: for each tap, a group's source pixels are gathered, four bytes
// each, and each channel weighed on its own. at and weights hold, group by
// group and tap by tap, each pixel's source pixel (its byte offset in the
// row) and weight (zero past its own taps); groups holds for each group its
// count of taps, where its entries start and how near a half its sums may
// lie unsure (then they are settled from the double weights: first, count,
// offset, exact, each pixel's own window). Groups from risky on could read
// past the row's last byte; they read a copy of the row's bytes from
// tailStart on, with spare bytes after it.
void BlendAcross(const uint8_t* row, const uint8_t* tail, int32_t tailStart, int risky,
                 const int32_t* groups, const int32_t* at, const int32_t* weights, const int* first,
                 const int* count, const int* offset, const double* exact, int width, int channels,
                 uint8_t* out) {
    const hn::CappedTag<int32_t, kGroup> di;
    const hn::Rebind<uint8_t, decltype(di)> du8;
    const size_t lanes = hn::Lanes(di);
    const auto half = hn::Set(di, kOne / 2);
    const auto mask = hn::Set(di, 0xFF);
    HWY_ALIGN uint8_t last[kGroup * 4];
    HWY_ALIGN int32_t sums[4][hn::MaxLanes(di)];
    const int count_ = (width + kGroup - 1) / kGroup;
    for (int g = 0; g < count_; ++g) {
        const int32_t* group = groups + size_t(g) * kResampleGroupFields;
        const int most = group[0];
        const size_t start = size_t(group[1]);
        const int32_t unsure = group[2];
        const int32_t* base = reinterpret_cast<const int32_t*>(g < risky ? row : tail);
        const auto shift = hn::Set(di, g < risky ? 0 : tailStart);
        for (size_t sub = 0; sub < size_t(kGroup); sub += lanes) {
            const int x = g * kGroup + int(sub);
            const int n = std::min(int(lanes), width - x);
            if (n <= 0) break;
            auto s0 = half, s1 = half, s2 = half, s3 = half;
            for (int k = 0; k < most; ++k) {
                const size_t entry = start + size_t(k) * kGroup + sub;
                const auto w = hn::LoadU(di, weights + entry);
                const auto v =
                    hn::GatherOffset(di, base, hn::Sub(hn::LoadU(di, at + entry), shift));
                s0 = hn::Add(s0, hn::Mul(w, hn::And(v, mask)));
                if (channels >= 3) {
                    s1 = hn::Add(s1, hn::Mul(w, hn::And(hn::ShiftRight<8>(v), mask)));
                    s2 = hn::Add(s2, hn::Mul(w, hn::And(hn::ShiftRight<16>(v), mask)));
                }
                if (channels == 4)
                    s3 = hn::Add(s3, hn::Mul(w, hn::And(hn::ShiftRight<24>(v), mask)));
            }
            uint8_t* to = n == int(lanes) ? out + size_t(x) * channels : last;
            const auto b0 = hn::DemoteTo(du8, hn::ShiftRight<kFraction>(s0));
            bool doubt = AnyUnsure(di, s0, unsure);
            if (channels == 1) {
                hn::StoreU(b0, du8, to);
            } else {
                const auto b1 = hn::DemoteTo(du8, hn::ShiftRight<kFraction>(s1));
                const auto b2 = hn::DemoteTo(du8, hn::ShiftRight<kFraction>(s2));
                doubt = doubt || AnyUnsure(di, s1, unsure) || AnyUnsure(di, s2, unsure);
                if (channels == 3) {
                    hn::StoreInterleaved3(b0, b1, b2, du8, to);
                } else {
                    const auto b3 = hn::DemoteTo(du8, hn::ShiftRight<kFraction>(s3));
                    doubt = doubt || AnyUnsure(di, s3, unsure);
                    hn::StoreInterleaved4(b0, b1, b2, b3, du8, to);
                }
            }
            if (to == last) std::memcpy(out + size_t(x) * channels, last, size_t(n) * channels);
            if (HWY_LIKELY(!doubt)) continue;
            hn::Store(s0, di, sums[0]);
            hn::Store(s1, di, sums[1]);
            hn::Store(s2, di, sums[2]);
            hn::Store(s3, di, sums[3]);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) {
                    if (!Unsure(sums[c][i], unsure)) continue;
                    const int p = x + i;
                    out[size_t(p) * channels + c] =
                        LibrarySum(exact + offset[p], count[p],
                                   [&](int k) { return row[size_t(first[p] + k) * channels + c]; });
                }
        }
    }
}

} // namespace HWY_NAMESPACE
} // namespace tarvix
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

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
bool TakesPicture(FIBITMAP* image, FREE_IMAGE_FILTER filter) {
    if (!image || !Supported(filter) || FreeImage_GetImageType(image) != FIT_BITMAP) return false;
    const unsigned bpp = FreeImage_GetBPP(image);
    return bpp == 8 ? FreeImage_GetColorType(image) == FIC_MINISBLACK : bpp == 24 || bpp == 32;
}

// The weights in fixed point, each the nearest to its double, and for each
// window how near a half (in units of the last bit) its fixed-point sum of
// bytes may lie while the double sum lies on the half's other side: bytes
// are never negative, so the sum is off by at most 255 times the larger of
// the weights' excesses over their doubles and their shortfalls; and by a
// unit or two for the double sum's own rounding unless every weight is exact
// (then both sums are exact). False when a window's sums could leave 32
// bits.
bool FixedWeights(const ResampleWeights& table, std::vector<int32_t>* fixed,
                  std::vector<int32_t>* unsure) {
    constexpr double kOne = double(1 << kResampleFraction);
    fixed->assign(table.weights.size(), 0);
    unsure->assign(table.first.size(), 0);
    for (size_t u = 0; u < table.first.size(); ++u) {
        const size_t at = size_t(table.offset[u]), count = size_t(table.count[u]);
        if (count == 0) continue;
        int64_t above = 0, below = 0;
        double excess = 0, shortfall = 0;
        for (size_t k = at; k < at + count; ++k) {
            const double w = table.weights[k];
            if (std::fabs(w) > 16.0) return false;
            (*fixed)[k] = int32_t(std::llround(w * kOne));
            ((*fixed)[k] > 0 ? above : below) += (*fixed)[k];
            const double off = double((*fixed)[k]) - w * kOne;
            (off > 0 ? excess : shortfall) += std::fabs(off);
        }
        if ((above + 1) * 255 >= INT32_MAX - int64_t(kOne) || below * 255 <= INT32_MIN)
            return false;
        (*unsure)[u] = excess == 0 && shortfall == 0
                           ? 0
                           : int32_t(std::ceil(255 * std::max(excess, shortfall))) + 2;
    }
    return true;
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
    std::vector<int32_t> acrossUnsure;
    usable_ = FixedWeights(down_, &downFixed_, &downUnsure_) &&
              FixedWeights(across_, &acrossFixed_, &acrossUnsure);
    if (!usable_) return;
    // Across, laid out as the kernel reads them: a group's pixels side by
    // side for each tap, short windows filled out with weights of nothing.
    std::vector<int32_t> fixed, index;
    fixed.swap(acrossFixed_);
    for (int x0 = 0; x0 < width; x0 += kResampleGroup) {
        int taps = 0, unsure = 0;
        for (int x = x0; x < std::min(width, x0 + kResampleGroup); ++x) {
            taps = std::max(taps, across_.count[size_t(x)]);
            unsure = std::max(unsure, acrossUnsure[size_t(x)]);
        }
        const size_t start = index.size();
        int lowest = srcWidth, highest = 0;
        for (int k = 0; k < taps; ++k)
            for (int x = x0; x < x0 + kResampleGroup; ++x) {
                // Lanes past the last pixel repeat its first tap.
                const size_t real = size_t(std::min(x, width - 1));
                const bool weighed = x < width && k < across_.count[real];
                const int pixel =
                    std::clamp(across_.first[real] + (weighed ? k : 0), 0, srcWidth - 1);
                lowest = std::min(lowest, pixel);
                highest = std::max(highest, pixel);
                index.push_back(pixel);
                acrossFixed_.push_back(weighed ? fixed[size_t(across_.offset[real]) + size_t(k)]
                                               : 0);
            }
        acrossGroups_.insert(acrossGroups_.end(),
                             {taps, int32_t(start), unsure, std::min(lowest, highest), highest});
    }
    for (int channels : {1, 3, 4}) {
        std::vector<int32_t>& at = acrossAt_[size_t(channels)];
        at.reserve(index.size());
        for (int32_t pixel : index)
            at.push_back(pixel * channels);
    }
}

bool Resampler::Takes(FIBITMAP* image) const {
    return usable_ && TakesPicture(image, filter_);
}

template <class Target>
bool Resampler::Make(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first,
                     int rows, Target target) const {
    if (!Takes(from) || fromTop < 0 || left < 0 || top < 0 || top >= bottom) return false;
    const int fromHeight = int(FreeImage_GetHeight(from));
    const int channels = int(FreeImage_GetBPP(from) / 8);
    if (left + srcWidth_ > int(FreeImage_GetWidth(from)) || fromTop + (bottom - top) > fromHeight)
        return false;
    // Source row s of the whole source, counted from the top; only the rows
    // the bitmap holds may be asked for.
    auto source = [&](int s) -> const uint8_t* {
        return FreeImage_GetBits(from) +
               size_t(fromHeight - 1 - (fromTop + s - top)) * FreeImage_GetPitch(from) +
               size_t(left) * channels;
    };
    return Rows(source, channels, top, bottom, first, rows, target);
}

int Resampler::SourceRowOf(int y, int k) const {
    const size_t v = size_t(height_ - 1 - y);
    return srcHeight_ - 1 - (down_.first[v] + k);
}

bool Resampler::NeededRows(int first, int rows, int* lowest, int* highest) const {
    if (srcHeight_ == height_) {
        *lowest = first, *highest = first + rows - 1;
        return true;
    }
    *lowest = srcHeight_, *highest = -1;
    for (int y = first; y < first + rows; ++y) {
        const int count = down_.count[size_t(height_ - 1 - y)];
        if (count == 0) continue;
        *lowest = std::min(*lowest, SourceRowOf(y, count - 1));
        *highest = std::max(*highest, SourceRowOf(y, 0));
    }
    return *highest >= 0;
}

bool Resampler::SourceRows(int first, int rows, int* top, int* bottom) const {
    if (!usable_ || rows <= 0 || first < 0 || first + rows > height_) return false;
    int lowest = 0, highest = 0;
    if (!NeededRows(first, rows, &lowest, &highest))
        lowest = highest = first * srcHeight_ / height_; // rows of no weight
    *top = lowest;
    *bottom = highest + 1;
    return true;
}

bool Resampler::RawBand(const uint8_t* from, ptrdiff_t fromPitch, int channels, int top, int bottom,
                        int first, int rows, uint8_t* to, ptrdiff_t toPitch) const {
    if (channels != 1 && channels != 3 && channels != 4) return false;
    return Rows([&](int s) { return from + ptrdiff_t(s - top) * fromPitch; }, channels, top, bottom,
                first, rows, [&](int y) { return to + ptrdiff_t(y - first) * toPitch; });
}

template <class Source, class Target>
bool Resampler::Rows(Source source, int channels, int top, int bottom, int first, int rows,
                     Target target) const {
    const int srcWidth = srcWidth_, srcHeight = srcHeight_, width = width_, height = height_;
    if (!usable_ || rows <= 0 || first < 0 || first + rows > height || top < 0 ||
        bottom > srcHeight || top >= bottom)
        return false;
    // Rows are weighed from the bottom, as the library keeps them: where a
    // destination row falls exactly between two source rows it takes the
    // lower one, as the library's does. The band's rows need source rows
    // [lowest, highest] of the whole; the source must hold them.
    int lowest = 0, highest = 0;
    if (NeededRows(first, rows, &lowest, &highest) && (lowest < top || highest >= bottom))
        return false;

    const size_t outBytes = size_t(width) * channels, srcBytes = size_t(srcWidth) * channels;
    // A pixel's channels are read four bytes at a time: in a row of fewer
    // channels the groups that read its last pixel read a copy of the row's
    // end, with spare bytes after it.
    const int groups = int(acrossGroups_.size()) / kResampleGroupFields;
    int risky = groups;
    while (channels != 4 && risky > 0 &&
           size_t(acrossGroups_[size_t(risky - 1) * kResampleGroupFields + 4]) * channels + 4 >
               srcBytes)
        --risky;
    const size_t tailStart =
        risky < groups ? size_t(acrossGroups_[size_t(risky) * kResampleGroupFields + 3]) * channels
                       : srcBytes;
    std::vector<uint8_t> spare(srcBytes - tailStart + 4, 0);
    auto acrossRow = [&](const uint8_t* row, uint8_t* to) {
        std::memcpy(spare.data(), row + tailStart, srcBytes - tailStart);
        HWY_DYNAMIC_DISPATCH(BlendAcross)
        (row, spare.data(), int32_t(tailStart), risky, acrossGroups_.data(),
         acrossAt_[size_t(channels)].data(), acrossFixed_.data(), across_.first.data(),
         across_.count.data(), across_.offset.data(), across_.weights.data(), width, channels, to);
    };
    std::vector<const uint8_t*> taps;
    auto downRow = [&](int y, const auto& row, size_t bytes, uint8_t* to) {
        const size_t v = size_t(height - 1 - y);
        taps.clear();
        for (int k = 0; k < down_.count[v]; ++k)
            taps.push_back(row(SourceRowOf(y, k)));
        HWY_DYNAMIC_DISPATCH(BlendRows)
        (downFixed_.data() + down_.offset[v], down_.weights.data() + down_.offset[v],
         downUnsure_[v], taps.data(), int(taps.size()), bytes, to);
    };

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
    return true;
}

FIBITMAP* Resampler::Band(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first,
                          int rows) const {
    if (!Takes(from) || rows <= 0) return nullptr;
    FIBITMAP* out =
        FreeImage_AllocateT(FIT_BITMAP, width_, rows, int(FreeImage_GetBPP(from)), 0, 0, 0);
    if (!out) return nullptr;
    FreeImage_SetDotsPerMeterX(out, FreeImage_GetDotsPerMeterX(from));
    FreeImage_SetDotsPerMeterY(out, FreeImage_GetDotsPerMeterY(from));
    if (Make(from, fromTop, left, top, bottom, first, rows,
             [&](int y) { return FreeImage_GetScanLine(out, rows - 1 - (y - first)); }))
        return out;
    FreeImage_Unload(out);
    return nullptr;
}

bool Resampler::BandInto(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first,
                         int rows, FIBITMAP* whole) const {
    if (!whole || int(FreeImage_GetWidth(whole)) != width_ ||
        int(FreeImage_GetHeight(whole)) != height_ ||
        FreeImage_GetBPP(whole) != FreeImage_GetBPP(from) ||
        FreeImage_GetImageType(whole) != FIT_BITMAP)
        return false;
    return Make(from, fromTop, left, top, bottom, first, rows,
                [&](int y) { return FreeImage_GetScanLine(whole, height_ - 1 - y); });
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
