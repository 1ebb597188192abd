#pragma once
// The solid frame painted row by row, without the image library or the
// drawing library: the streamed conversion paints it on its strips, the
// whole-picture conversion on the picture it holds. The bands are the drawing
// library's to the byte: the same corner squares first, then the four mitred
// bands in the same order, each covering the pixels that library's rasterizer
// covers, blended as the image library composites a canvas faded to the
// opacity.

#include "settings/Settings.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvix {

// One channel of a colour laid over another with the given alpha, as the
// image library composites a canvas over a picture: the colour beneath where
// transparent, the colour above where opaque.
inline uint8_t CompositeOver(unsigned alpha, uint8_t over, uint8_t under) {
    if (alpha == 0) return under;
    if (alpha >= 255) return over;
    return uint8_t((alpha * over + (255 - alpha) * under) >> 8);
}

// Whether the frame is painted here: a solid frame whose bands lie along the
// edges of a width x height picture (none negative, opposite ones not
// crossing). Bands that fold over themselves are the drawing library's.
bool FrameInEngine(const Settings& s, int width, int height);
// The part of that known before the picture's size: a solid frame with no
// negative band.
bool FrameBandsInside(const Settings& s);

class FrameRows {
public:
    // For a frame FrameInEngine accepts.
    FrameRows(const Settings& s, int width, int height);
    // Paints the frame's pixels of row y (0 the top) of 24-bit pixels in the
    // order blue, green, red.
    void Paint(int y, uint8_t* row);
    // Nothing to paint: no bands, or bands with no opacity.
    bool Empty() const { return empty_; }

    struct Point {
        int64_t x, y;
    };

private:
    struct Shape {
        bool polygon;
        std::array<Point, 4> points; // a rectangle: its corners in [0] and [1]
        int colour;
    };
    int width_, height_, opacity_;
    bool empty_;
    Rgb colours_[4];
    std::vector<Shape> shapes_;
    std::vector<uint8_t> painted_;
    std::vector<std::pair<int64_t, int64_t>> spans_;
};

} // namespace tarvix
