#pragma once
// The resize step's own resampler: separable, the six filters of the resize
// choices, on 8-bit grey, 24- and 32-bit pictures, with vector kernels chosen
// for the processor at run time. Each pixel is within one level of the image
// library's rescale of the same rectangle: the same filters, windows,
// normalised weights and pass order (across first when the picture narrows),
// with a rounding to bytes between the passes. Sums are made in fixed point;
// the few that land so near a half that the library's double sum could round
// the other way are made again as the library makes them, so each pixel is
// the library's.

#include <FreeImage.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvix {

// Destination pixels of a row across are made this many at a time.
constexpr int kResampleGroup = 16;
// What the resampler keeps of each group across: its count of taps, where its
// entries start, how near a half its sums may lie unsure, its lowest and its
// highest source pixel.
constexpr int kResampleGroupFields = 5;
// Bits after the point of the fixed-point weights.
constexpr int kResampleFraction = 22;

// The rectangle [left, right) x [top, bottom) of image (top counted from the
// picture's top) rescaled to width x height; null for a picture this
// resampler does not take (other depths, palettes, other pixel types) or
// when memory runs out, so the caller can ask the image library.
FIBITMAP* ResampleRect(FIBITMAP* image, int width, int height, int left, int top, int right,
                       int bottom, FREE_IMAGE_FILTER filter);

// How far a filter reaches either side, in source pixels of an enlargement
// (a reduction by r reaches 1/r times as far).
double ResampleFilterWidth(FREE_IMAGE_FILTER filter);

// The weights of one direction, for tests: for each destination pixel its
// first source pixel and its weights.
struct ResampleWeights {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset; // into weights
    std::vector<double> weights;
};
ResampleWeights ResampleWeightsFor(FREE_IMAGE_FILTER filter, int destination, int source);

// One rescale of a srcWidth x srcHeight source to width x height: its weights
// computed once, its bands made on any thread.
class Resampler {
public:
    Resampler(FREE_IMAGE_FILTER filter, int srcWidth, int srcHeight, int width, int height);
    // Rows [first, first + rows) of the rescale, from a bitmap that holds the
    // source's rows [top, bottom) (counted from the top), row top at row
    // fromTop of the bitmap and column 0 at its column left: the very pixels
    // the whole rescale gives those rows, so bands made side by side join
    // seamlessly. Null as ResampleRect, or when the rows held do not reach as
    // far as the filter does.
    FIBITMAP* Band(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first,
                   int rows) const;
    // The same rows written straight into rows [first, first + rows) (counted
    // from the top) of the whole result, a width x height picture of from's
    // depth; false, with nothing written, where Band gives null.
    bool BandInto(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first, int rows,
                  FIBITMAP* whole) const;
    // Whether the resampler takes pictures like image (its depth and kind).
    bool Takes(FIBITMAP* image) const;
    // The source rows [top, bottom) (counted from the top) that rows
    // [first, first + rows) of the rescale are made from.
    bool SourceRows(int first, int rows, int* top, int* bottom) const;
    // Rows [first, first + rows) of the rescale into to (row first there,
    // toPitch bytes apart) from rows of channels bytes a pixel (1, 3 or 4):
    // from holds the source's rows [top, bottom), row top first, fromPitch
    // bytes apart. The very pixels Band gives.
    bool RawBand(const uint8_t* from, ptrdiff_t fromPitch, int channels, int top, int bottom,
                 int first, int rows, uint8_t* to, ptrdiff_t toPitch) const;

private:
    // The band's rows into target(y), for each y counted from the top of the
    // whole result; false when the arguments do not hold.
    template <class Target>
    bool Make(FIBITMAP* from, int fromTop, int left, int top, int bottom, int first, int rows,
              Target target) const;
    // Source row k of destination row y's window (counted from the top).
    int SourceRowOf(int y, int k) const;
    // The source rows [lowest, highest] rows [first, first + rows) are made
    // from; false when none of them weighs a source row.
    bool NeededRows(int first, int rows, int* lowest, int* highest) const;
    // The same from source(s), the row of source row s (counted from the top)
    // for s in [top, bottom), of channels bytes a pixel.
    template <class Source, class Target>
    bool Rows(Source source, int channels, int top, int bottom, int first, int rows,
              Target target) const;

    FREE_IMAGE_FILTER filter_;
    int srcWidth_, srcHeight_, width_, height_;
    bool usable_ = false;
    ResampleWeights across_, down_;
    // The weights in fixed point: down's as down_ lays them out, with how
    // near a half each row's sums may lie unsure; across's group by group
    // (acrossGroups_ holds kResampleGroupFields for each), tap by tap, a
    // weight for each pixel; acrossAt_[channels] holds, laid out alike, the
    // source pixel's byte offset in a row of that many channels.
    std::vector<int32_t> downFixed_, downUnsure_;
    std::vector<int32_t> acrossGroups_, acrossFixed_;
    std::array<std::vector<int32_t>, 5> acrossAt_;
};

} // namespace tarvix
