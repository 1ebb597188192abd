// Rotation, resize and flips.

#include "engine/LoadAs.h"
#include "engine/PixelStore.h"
#include "engine/Resizing.h"
#include "engine/Steps.h"
#include "platform/Plugins.h"
#include "settings/Settings.h"
#include "settings/Vocabulary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>

namespace tarvix {

FIBITMAP* ReplaceImage(FIBITMAP* image, FIBITMAP* converted) {
    if (image && converted != image) FreeImage_Unload(image);
    return converted;
}

bool Rotates(const Settings& s) {
    return s.doImageRotation && s.imageRotation >= 1 && s.imageRotation <= 359;
}

FIBITMAP* ApplyRotation(FIBITMAP* image, const Settings& s) {
    if (!image) return nullptr;
    if (!Rotates(s)) return image;
    const int angle = s.imageRotation;
    const double width = FreeImage_GetWidth(image), height = FreeImage_GetHeight(image);
    const unsigned bpp = FreeImage_GetBPP(image);
    if (bpp <= 16 || bpp > 32) {
        image = ReplaceImage(image, FreeImage_ConvertTo24Bits(image));
        if (!image) return nullptr;
    }
    if (s.imageRotationType == kRotationSimple) {
        // The whole rotated picture: its bounding box must stay within reach.
        const double radians = angle * M_PI / 180.0;
        const double c = std::fabs(std::cos(radians)), sn = std::fabs(std::sin(radians));
        if (!WithinStepLimits(width * c + height * sn + 2, width * sn + height * c + 2))
            return ReplaceImage(image, nullptr);
        const Rgb back = ColorText(s.imageRotationBackColor);
        RGBQUAD color{BYTE(back.blue), BYTE(back.green), BYTE(back.red), 0};
        return ReplaceImage(image, FreeImage_Rotate(image, double(angle), &color));
    }
    if (s.imageRotationType == kRotationAdvanced)
        return ReplaceImage(image, FreeImage_RotateEx(image, double(angle), 0.0, 0.0, width / 2.0,
                                                      height / 2.0, FALSE));
    return image;
}

namespace {

// Pictures smaller than this are rescaled on one core: a second thread costs
// more than it saves.
constexpr uint64_t kBandedMinPixels = 512 * 512;
// The resampler's table when the rescale is large enough to be worth loading
// it; null when it is not, or cannot be loaded (the image library then
// rescales, to the same pixels).
const ResampleApi* ResamplerFor(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    return WorthTheResampler(srcWidth, srcHeight, dstWidth, dstHeight) ? Resampling() : nullptr;
}

// How far a filter reaches either side, in source pixels of an enlargement
// (a reduction by r reaches 1/r times as far): the resampler knows; without
// it, as far as the widest filter, which only reads a few rows more.
double FilterReach(FREE_IMAGE_FILTER filter) {
    const ResampleApi* api = Resampling();
    return api ? api->filterWidth(int(filter)) : 3.0;
}

// A rescale's resampler, given back when done.
struct OwnedResampler {
    const ResampleApi* api = nullptr;
    Resampler* resampler = nullptr;
    OwnedResampler(const ResampleApi* table, FREE_IMAGE_FILTER filter, int srcWidth, int srcHeight,
                   int dstWidth, int dstHeight)
        : api(table),
          resampler(table ? table->create(int(filter), srcWidth, srcHeight, dstWidth, dstHeight)
                          : nullptr) {}
    ~OwnedResampler() {
        if (resampler) api->destroy(resampler);
    }
    OwnedResampler(const OwnedResampler&) = delete;
    OwnedResampler& operator=(const OwnedResampler&) = delete;
    bool Takes(FIBITMAP* image) const { return resampler && api->takes(resampler, image); }
};

// Output rows a band aims at: its bitmaps (the library's intermediate and
// result) stay a few MiB, so that after the first band they come from memory
// already in use instead of fresh pages the system must clear first.
constexpr int kBandRows = 128;
constexpr int kMaxBandThreads = 8;

// The joined picture, made like the first band's result (depth, palette,
// resolution, metadata); null when it cannot be had.
FIBITMAP* JoinedLike(FIBITMAP* band, int width, int height, PixelStore* store) {
    const unsigned bpp = FreeImage_GetBPP(band);
    const bool plain =
        FreeImage_GetImageType(band) == FIT_BITMAP && (bpp == 8 || bpp == 24 || bpp == 32);
    FIBITMAP* out =
        store && plain
            ? store->Allocate(width, height, int(bpp))
            : FreeImage_AllocateT(FreeImage_GetImageType(band), width, height, int(bpp),
                                  FreeImage_GetRedMask(band), FreeImage_GetGreenMask(band),
                                  FreeImage_GetBlueMask(band));
    if (!out) return nullptr;
    if (FreeImage_GetColorsUsed(band) > 0)
        std::memcpy(FreeImage_GetPalette(out), FreeImage_GetPalette(band),
                    FreeImage_GetColorsUsed(band) * sizeof(RGBQUAD));
    FreeImage_SetDotsPerMeterX(out, FreeImage_GetDotsPerMeterX(band));
    FreeImage_SetDotsPerMeterY(out, FreeImage_GetDotsPerMeterY(band));
    FreeImage_CloneMetadata(out, band);
    return out;
}

// Where a band's source rows [top, bottom) come from: a bitmap holding them,
// and the row of it (counted from the top) that holds top; null when they
// cannot be had. Each thread asks with a slot of its own.
using BandSource = std::function<FIBITMAP*(int slot, int top, int bottom, int* rectTop)>;

// The rows every band reads, beyond the output rows it keeps.
struct BandPlan {
    int dstPeriod = 1, srcPeriod = 1; // the scale in whole rows: dstPeriod for srcPeriod
    int bandRows = 0, bands = 0;
    int srcMargin = 0; // source rows read beyond each edge
};

// Bands of output rows, taken in turn by a thread per processor. Each starts on a whole
// period of the scale (so its rows sit exactly where the whole rescale puts
// them) and reads whole periods beyond its edges, at least as far as the
// filter reaches, which it then drops: every pixel is the whole rescale's, to
// the library's rounding (one level at most: its weights are summed from
// another origin). Fewer than two bands: none.
BandPlan PlanBands(int srcHeight, int dstWidth, int dstHeight, FREE_IMAGE_FILTER filter) {
    BandPlan plan;
    if (std::thread::hardware_concurrency() < 2 ||
        uint64_t(dstWidth) * uint64_t(dstHeight) < kBandedMinPixels)
        return plan;
    const int common = std::gcd(srcHeight, dstHeight);
    plan.dstPeriod = dstHeight / common;
    plan.srcPeriod = srcHeight / common;
    // An enlargement keeps two bands: the fewer seams the better its rounding
    // matches, and its intermediates are no larger than its result.
    const int aim = dstHeight <= srcHeight ? kBandRows : (dstHeight + 1) / 2;
    plan.bandRows = std::max(1, aim / plan.dstPeriod) * plan.dstPeriod;
    plan.bands = (dstHeight + plan.bandRows - 1) / plan.bandRows;
    if (plan.bands < 2) plan.bands = 0;
    const double reach =
        FilterReach(filter) * std::max(1.0, double(srcHeight) / double(dstHeight)) + 2.0;
    plan.srcMargin = int(std::ceil(reach / double(plan.srcPeriod))) * plan.srcPeriod;
    return plan;
}

// Threads that take a plan's bands in turn: one per processor, up to
// kMaxBandThreads (each holds a band's source rows, a few MiB).
int BandThreads(const BandPlan& plan) {
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(std::min(processors, plan.bands), 1, kMaxBandThreads);
}

// Source rows [top, bottom) of band k, and the first of its rescaled rows kept.
void BandRows(const BandPlan& plan, int k, int srcHeight, int dstHeight, int* top, int* bottom,
              int* skip) {
    const int first = k * plan.bandRows, rows = std::min(plan.bandRows, dstHeight - first);
    const int srcFirst = first / plan.dstPeriod * plan.srcPeriod;
    const int srcRows = (first + rows) / plan.dstPeriod * plan.srcPeriod - srcFirst;
    *top = std::max(0, srcFirst - plan.srcMargin);
    *bottom = std::min(srcHeight, srcFirst + srcRows + plan.srcMargin);
    *skip = first - *top / plan.srcPeriod * plan.dstPeriod;
}

// The planned bands rescaled from source and joined; null when any failed.
FIBITMAP* RescaleBands(const BandPlan& plan, int srcWidth, int srcHeight, int dstWidth,
                       int dstHeight, FREE_IMAGE_FILTER filter, PixelStore* store,
                       const BandSource& source) {
    std::mutex mutex;
    FIBITMAP* out = nullptr;
    bool failed = false;
    std::atomic<int> next{0};
    const OwnedResampler resampler(ResamplerFor(srcWidth, srcHeight, dstWidth, dstHeight), filter,
                                   srcWidth, srcHeight, dstWidth, dstHeight);
    auto work = [&](int slot) {
        for (int k = next++; k < plan.bands; k = next++) {
            const int first = k * plan.bandRows, rows = std::min(plan.bandRows, dstHeight - first);
            int top = 0, bottom = 0, skip = 0, rectTop = 0;
            BandRows(plan, k, srcHeight, dstHeight, &top, &bottom, &skip);
            FIBITMAP* from = source(slot, top, bottom, &rectTop);
            // This program's resampler writes the band's rows where the
            // whole rescale puts them; the image library rescales the band
            // with its margins, whose rows are then copied without them.
            if (from && resampler.Takes(from)) {
                FIBITMAP* whole = nullptr;
                {
                    std::lock_guard lock(mutex);
                    if (!out && !failed) {
                        out = JoinedLike(from, dstWidth, dstHeight, store);
                        failed = !out;
                    }
                    whole = failed ? nullptr : out;
                }
                if (!whole) return;
                if (resampler.api->bandInto(resampler.resampler, from, rectTop, 0, top, bottom,
                                            first, rows, whole))
                    continue;
            }
            FIBITMAP* band =
                from ? FreeImage_RescaleRect(
                           from, dstWidth, int(int64_t(bottom - top) * dstHeight / srcHeight), 0,
                           rectTop, srcWidth, rectTop + (bottom - top), filter, FI_RESCALE_DEFAULT)
                     : nullptr;
            FIBITMAP* target = nullptr;
            {
                std::lock_guard lock(mutex);
                if (band && !out && !failed) {
                    out = JoinedLike(band, dstWidth, dstHeight, store);
                    failed = !out;
                }
                if (!band || failed || FreeImage_GetBPP(band) != FreeImage_GetBPP(out) ||
                    FreeImage_GetImageType(band) != FreeImage_GetImageType(out))
                    failed = true;
                else
                    target = out;
            }
            if (target) {
                // Rows counted from the top; the library keeps the bottom row first.
                const size_t bytes = FreeImage_GetLine(target);
                const int bandHeight = int(FreeImage_GetHeight(band));
                for (int r = 0; r < rows; ++r)
                    std::memcpy(FreeImage_GetScanLine(target, dstHeight - 1 - (first + r)),
                                FreeImage_GetScanLine(band, bandHeight - 1 - (skip + r)), bytes);
            }
            if (band) FreeImage_Unload(band);
            if (!target) return;
        }
    };
    std::vector<std::thread> others;
    try {
        for (int slot = 1; slot < BandThreads(plan); ++slot)
            others.emplace_back(work, slot);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: those there take every band.
    }
    work(0);
    for (std::thread& other : others)
        other.join();
    if (!failed && out) return out;
    if (out) FreeImage_Unload(out);
    return nullptr;
}

} // namespace

FIBITMAP* RescaleOnCores(FIBITMAP* image, int dstWidth, int dstHeight, FREE_IMAGE_FILTER filter,
                         PixelStore* store) {
    const int srcWidth = int(FreeImage_GetWidth(image)),
              srcHeight = int(FreeImage_GetHeight(image));
    const BandPlan plan = PlanBands(srcHeight, dstWidth, dstHeight, filter);
    FIBITMAP* out = nullptr;
    if (plan.bands > 0)
        out = RescaleBands(plan, srcWidth, srcHeight, dstWidth, dstHeight, filter, store,
                           [image](int, int top, int, int* rectTop) {
                               *rectTop = top;
                               return image;
                           });
    const ResampleApi* api = out ? nullptr : ResamplerFor(srcWidth, srcHeight, dstWidth, dstHeight);
    if (api)
        out = api->rescaleRect(image, dstWidth, dstHeight, 0, 0, srcWidth, srcHeight, int(filter));
    return out ? out : FreeImage_Rescale(image, dstWidth, dstHeight, filter);
}

FIBITMAP* DecodeResized(const QString& path, bool opaque, const dds::Request& request,
                        const Settings& s, PixelStore* store, int* sourceBpp) {
    // Decided from the settings first: a run that does not resize first opens
    // the file once, in the caller's whole decode.
    if (!s.doImageResize || LoadAsChangesPixels(s.ddsLoadAs) || Rotates(s)) return nullptr;
    QString ignored;
    const std::unique_ptr<dds::StripReader> reader =
        dds::StripReader::Open(path, &ignored, opaque, request);
    if (!reader || (reader->Bpp() != 24 && reader->Bpp() != 32)) return nullptr;
    const int srcWidth = int(reader->Width()), srcHeight = int(reader->Height());
    const auto size = ResizedSize(srcWidth, srcHeight, s);
    // Only a reduction: an enlargement holds less source than result anyway.
    if (!size || !WithinStepLimits(double(size->first), double(size->second)) ||
        size->second > srcHeight)
        return nullptr;
    const int dstWidth = int(size->first), dstHeight = int(size->second);
    const FREE_IMAGE_FILTER filter = ResizeFilter(s.imageResizeAlgorithm);
    const BandPlan plan = PlanBands(srcHeight, dstWidth, dstHeight, filter);
    if (plan.bands == 0) return nullptr;
    // A band decodes the strip of the file that covers its rows.
    int most = 0;
    for (int k = 0; k < plan.bands; ++k) {
        int top = 0, bottom = 0, skip = 0;
        uint32_t first = 0;
        BandRows(plan, k, srcHeight, dstHeight, &top, &bottom, &skip);
        most = std::max(most, int(reader->RowsCovering(uint32_t(top), uint32_t(bottom), &first)));
    }
    const unsigned bpp = unsigned(reader->Bpp());
    // A source bitmap per thread, reused by each of its bands.
    std::vector<FIBITMAP*> strips(size_t(BandThreads(plan)), nullptr);
    const BandSource source = [&](int slot, int top, int bottom, int* rectTop) -> FIBITMAP* {
        FIBITMAP*& strip = strips[size_t(slot)];
        if (!strip)
            strip = FreeImage_Allocate(srcWidth, most, int(bpp), FI_RGBA_RED_MASK,
                                       FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
        if (!strip) return nullptr;
        uint32_t first = 0;
        const uint32_t rows = reader->RowsCovering(uint32_t(top), uint32_t(bottom), &first);
        // Its rows run upwards in memory, as the library keeps them: the band's
        // top row is the bitmap's.
        const ptrdiff_t pitch = ptrdiff_t(FreeImage_GetPitch(strip));
        if (!reader->Decode(first, rows, FreeImage_GetScanLine(strip, most - 1), -pitch))
            return nullptr;
        *rectTop = top - int(first);
        return strip;
    };
    FIBITMAP* out =
        RescaleBands(plan, srcWidth, srcHeight, dstWidth, dstHeight, filter, store, source);
    for (FIBITMAP* strip : strips)
        if (strip) FreeImage_Unload(strip);
    if (out) *sourceBpp = int(bpp);
    return out;
}

FIBITMAP* ApplyResize(FIBITMAP* image, int width, int height, const Settings& s,
                      PixelStore* store) {
    if (!image) return nullptr;
    const auto size = ResizedSize(width, height, s);
    if (!size) return image;
    const auto [newWidth, newHeight] = *size;
    // A size the library cannot produce (0, or far beyond memory) fails the file.
    if (!WithinStepLimits(double(newWidth), double(newHeight))) return ReplaceImage(image, nullptr);
    return ReplaceImage(image, RescaleOnCores(image, int(newWidth), int(newHeight),
                                              ResizeFilter(s.imageResizeAlgorithm), store));
}

void ApplyFlips(FIBITMAP* image, const Settings& s) {
    if (!image) return;
    if (s.doImageFlipHorizontal) FreeImage_FlipHorizontal(image);
    if (s.doImageFlipVertical) FreeImage_FlipVertical(image);
}

} // namespace tarvix
