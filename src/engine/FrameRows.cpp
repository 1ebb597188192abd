#include "engine/FrameRows.h"

#include "settings/Vocabulary.h"

#include <algorithm>

namespace tarvix {
namespace {

using Point = FrameRows::Point;

// The first and one past the last pixel of row y inside the convex polygon.
// Each edge crosses the row where the rasterizer of the drawing library finds
// it: from its upper end, half a pixel in, stepping a slope held in 16.16
// fixed point (truncated), the crossing rounded down; the picture's right side
// bounds it. An edge takes the rows from its upper end (in) to its lower end
// (out). An empty span when the row misses the polygon.
std::pair<int64_t, int64_t> SpanOnRow(const std::array<Point, 4>& polygon, int64_t y,
                                      int64_t width) {
    int64_t first = INT64_MAX, end = INT64_MIN;
    int crossings = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        const int64_t one = 65536, half = 32768;
        int64_t x = a.x * one + half;
        if (b.x != a.x) {
            const double slope = double(b.x - a.x) / double(b.y - a.y);
            const int64_t slopeFP = int64_t(slope * 65536.);
            x += (slopeFP * half) >> 16;
            x += (y - a.y) * slopeFP;
        }
        x = std::clamp<int64_t>(x, 0, width * one);
        const int64_t at = x >> 16;
        first = std::min(first, at);
        end = std::max(end, at);
        ++crossings;
    }
    if (crossings < 2) return {0, 0};
    return {first, end};
}

} // namespace

bool FrameBandsInside(const Settings& s) {
    return s.doFrame == kFrameSolid && s.solidLeft >= 0 && s.solidRight >= 0 && s.solidTop >= 0 &&
           s.solidBottom >= 0;
}

bool FrameInEngine(const Settings& s, int width, int height) {
    return FrameBandsInside(s) && width > 0 && height > 0 &&
           int64_t(s.solidLeft) + s.solidRight <= width &&
           int64_t(s.solidTop) + s.solidBottom <= height;
}

FrameRows::FrameRows(const Settings& s, int width, int height)
    : width_(width), height_(height),
      opacity_(std::clamp(s.solidOpacity, 0, 255)), colours_{ColorText(s.solidTopColor),
                                                             ColorText(s.solidRightColor),
                                                             ColorText(s.solidBottomColor),
                                                             ColorText(s.solidLeftColor)} {
    const int64_t w = width, h = height;
    const int64_t L = s.solidLeft, R = s.solidRight, T = s.solidTop, B = s.solidBottom;
    empty_ = opacity_ == 0 || (L == 0 && R == 0 && T == 0 && B == 0) || w <= 0 || h <= 0;
    enum { Top, Right, Bottom, Left };
    // In the order they are painted: a later one covers an earlier one.
    shapes_ = {
        {false, {{{0, 0}, {L, T}}}, Top},
        {false, {{{w - R, 0}, {w, T}}}, Right},
        {false, {{{w - R, h - B}, {w, h}}}, Bottom},
        {false, {{{0, h - B}, {L, h}}}, Left},
        {true, {{{0, 0}, {w, 0}, {w - R, T}, {L, T}}}, Top},
        {true, {{{w, 0}, {w, h}, {w - R, h - B}, {w - R, T}}}, Right},
        {true, {{{w, h}, {0, h}, {L, h - B}, {w - R, h - B}}}, Bottom},
        {true, {{{0, h}, {0, 0}, {L, T}, {L, h - B}}}, Left},
    };
    painted_.assign(size_t(std::max(0, width)), 0);
    spans_.resize(shapes_.size());
}

void FrameRows::Paint(int y, uint8_t* row) {
    if (empty_ || y < 0 || y >= height_) return;
    const int64_t w = width_;
    bool any = false;
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const Shape& shape = shapes_[i];
        std::pair<int64_t, int64_t> span{0, 0};
        if (shape.polygon) {
            span = SpanOnRow(shape.points, y, w);
        } else if (y >= shape.points[0].y && y < shape.points[1].y) {
            span = {shape.points[0].x, shape.points[1].x};
        }
        span.first = std::clamp<int64_t>(span.first, 0, w);
        span.second = std::clamp<int64_t>(span.second, span.first, w);
        spans_[i] = span;
        any = any || span.first < span.second;
    }
    if (!any) return;
    // Straight colour faded to the opacity over the picture.
    const unsigned opacity = unsigned(opacity_);
    auto blend = [opacity](int colour, uint8_t under) {
        return CompositeOver(opacity, uint8_t(colour), under);
    };
    // The last shape painted over a pixel gives its colour: walked from the
    // last, each pixel is blended once.
    for (size_t i = shapes_.size(); i-- > 0;) {
        const Rgb& c = colours_[shapes_[i].colour];
        for (int64_t x = spans_[i].first; x < spans_[i].second; ++x) {
            if (painted_[size_t(x)]) continue;
            painted_[size_t(x)] = 1;
            uint8_t* p = row + 3 * x;
            p[0] = blend(c.blue, p[0]);
            p[1] = blend(c.green, p[1]);
            p[2] = blend(c.red, p[2]);
        }
    }
    for (const auto& span : spans_)
        if (span.first < span.second)
            std::fill(painted_.begin() + span.first, painted_.begin() + span.second, 0);
}

} // namespace tarvix
