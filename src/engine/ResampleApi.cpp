// The resampler's entries for the libraries that load it.

#include "core/PluginApi.h"
#include "engine/Resample.h"

#include <new>

namespace {

using tarvix::Resampler;

// With std::nothrow, running out of memory gives null instead of an exception; the streaming
// caller reads null as a reason to take the whole-picture path.
Resampler* Create(int filter, int srcWidth, int srcHeight, int width, int height) {
    return new (std::nothrow)
        Resampler(FREE_IMAGE_FILTER(filter), srcWidth, srcHeight, width, height);
}

// Deleting null does nothing, so a failed Create may be passed here too.
void Destroy(Resampler* resampler) {
    delete resampler;
}

// Each entry that takes a resampler answers false for a null one instead of calling through it.
bool Takes(const Resampler* resampler, FIBITMAP* image) {
    return resampler && resampler->Takes(image);
}

bool BandInto(const Resampler* resampler, FIBITMAP* from, int fromTop, int left, int top,
              int bottom, int first, int rows, FIBITMAP* whole) {
    return resampler && resampler->BandInto(from, fromTop, left, top, bottom, first, rows, whole);
}

bool SourceRows(const Resampler* resampler, int first, int rows, int* top, int* bottom) {
    return resampler && resampler->SourceRows(first, rows, top, bottom);
}

bool RawBand(const Resampler* resampler, const uint8_t* from, ptrdiff_t fromPitch, int channels,
             int top, int bottom, int first, int rows, uint8_t* to, ptrdiff_t toPitch) {
    return resampler &&
           resampler->RawBand(from, fromPitch, channels, top, bottom, first, rows, to, toPitch);
}

// The filter code is cast to FREE_IMAGE_FILTER without a range check; the resampler returns null
// for pictures it does not take.
FIBITMAP* RescaleRect(FIBITMAP* image, int width, int height, int left, int top, int right,
                      int bottom, int filter) {
    return tarvix::ResampleRect(image, width, height, left, top, right, bottom,
                                FREE_IMAGE_FILTER(filter));
}

double FilterWidth(int filter) {
    return tarvix::ResampleFilterWidth(FREE_IMAGE_FILTER(filter));
}

} // namespace

// extern "C" keeps the name unmangled so a loader can find it by name; the static table is built
// once, its entries in the order of ResampleApi's members, and the pointer stays valid for the
// program's life.
extern "C" const tarvix::ResampleApi* tarvix_resample_api() {
    static const tarvix::ResampleApi api{Create,     Destroy, Takes,       BandInto,
                                         SourceRows, RawBand, RescaleRect, FilterWidth};
    return &api;
}
