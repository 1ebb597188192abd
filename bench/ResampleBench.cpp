// The resize step alone: a 4096 x 4096 picture reduced to 2048 x 2048 with
// each filter, by the image library on one core, by the image library in two
// halves on two cores (as the step did before it had a resampler of its own),
// and by the step as it is; medians after a warm-up.
//
//   build/bench/tarvix_resample_bench [repeats] [bpp] [step]
//
// With "step" only the step is timed (for a profiler).

#include "engine/Steps.h"

#include <FreeImage.h>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tarvix;

namespace {

constexpr int kFrom = 4096, kTo = 2048;

FIBITMAP* Picture(int bpp) {
    FIBITMAP* dib = FreeImage_Allocate(kFrom, kFrom, bpp);
    uint32_t state = 1;
    for (int y = 0; y < kFrom; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int i = 0; i < kFrom * bpp / 8; ++i) {
            state = state * 1664525u + 1013904223u;
            row[i] = BYTE((i / 7 + y / 3) % 200 + (state >> 27));
        }
    }
    return dib;
}

// The library's rescale of each half with a margin of rows beyond its edge,
// the halves on two threads and joined: a lower bound of the step's earlier
// time (it cut more, smaller bands).
FIBITMAP* LibraryOnTwoCores(FIBITMAP* source, FREE_IMAGE_FILTER filter) {
    const int margin = 16;
    FIBITMAP* halves[2] = {};
    auto half = [&](int k) {
        const int top = k == 0 ? 0 : kFrom / 2 - margin;
        const int bottom = k == 0 ? kFrom / 2 + margin : kFrom;
        halves[k] = FreeImage_RescaleRect(source, kTo, (bottom - top) / 2, 0, top, kFrom, bottom,
                                          filter, FI_RESCALE_DEFAULT);
    };
    std::thread second(half, 1);
    half(0);
    second.join();
    FIBITMAP* out = FreeImage_Allocate(kTo, kTo, int(FreeImage_GetBPP(source)));
    const unsigned line = FreeImage_GetLine(out);
    // Rows counted from the top; bitmaps keep the bottom row first.
    for (int y = 0; y < kTo; ++y) {
        const int k = y < kTo / 2 ? 0 : 1;
        FIBITMAP* h = halves[k];
        const int r = k == 0 ? y : y - (kTo / 2 - margin / 2);
        std::copy_n(FreeImage_GetScanLine(h, int(FreeImage_GetHeight(h)) - 1 - r), line,
                    FreeImage_GetScanLine(out, kTo - 1 - y));
    }
    FreeImage_Unload(halves[0]);
    FreeImage_Unload(halves[1]);
    return out;
}

double Median(int repeats, const std::function<FIBITMAP*()>& run) {
    std::vector<double> times;
    for (int i = 0; i <= repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        FIBITMAP* out = run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        FreeImage_Unload(out);
        if (i > 0) times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int bpp = argc > 2 ? std::atoi(argv[2]) : 32;
    const bool stepOnly = argc > 3 && std::string(argv[3]) == "step";
    FIBITMAP* source = Picture(bpp == 24 || bpp == 8 ? bpp : 32);
    std::printf("Resize step alone, %d x %d to %d x %d, %d bpp, %u cores, median of %d\n\n", kFrom,
                kFrom, kTo, kTo, int(FreeImage_GetBPP(source)), std::thread::hardware_concurrency(),
                repeats);
    std::printf("  %-12s %12s %12s %12s %8s\n", "filter", "library ms", "lib 2 cores", "step ms",
                "ratio");
    const char* names[] = {"box", "bilinear", "bspline", "bicubic", "catmullrom", "lanczos"};
    for (int code = 0; code <= 5; ++code) {
        const FREE_IMAGE_FILTER filter = ResizeFilter(code);
        const double one =
            stepOnly ? 0
                     : Median(repeats, [&] { return FreeImage_Rescale(source, kTo, kTo, filter); });
        const double two =
            stepOnly ? 0 : Median(repeats, [&] { return LibraryOnTwoCores(source, filter); });
        const double step =
            Median(repeats, [&] { return RescaleOnCores(source, kTo, kTo, filter, nullptr); });
        std::printf("  %-12s %12.1f %12.1f %12.1f %8.3f\n", names[code], one, two, step,
                    step / two);
    }
    FreeImage_Unload(source);
    return 0;
}
