#pragma once
// The resize step's own resampler: separable, the six filters of the resize
// choices, on 8-bit grey, 24- and 32-bit pictures, with vector kernels chosen
// for the processor at run time. Each pixel is within one level of the image
// library's rescale of the same rectangle: the same filters, windows,
// normalised weights and pass order (across first when the picture narrows),
// with a rounding to bytes between the passes, and every sum in double
// precision in the library's order; so far every pixel has come out the
// library's to the byte.

#include <FreeImage.h>
#include <vector>

namespace tarvix {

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

private:
    FREE_IMAGE_FILTER filter_;
    int srcWidth_, srcHeight_, width_, height_;
    bool usable_ = false;
    ResampleWeights across_, down_;
};

} // namespace tarvix
