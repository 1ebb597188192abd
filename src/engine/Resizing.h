#pragma once
// The resize step's sizes and filters, for the whole-picture steps and for the
// strips that stream through a resize.

#include "settings/Settings.h"

#include <FreeImage.h>
#include <cstdint>
#include <optional>
#include <utility>

namespace tarvix {

// Largest picture a step may produce; a request beyond it fails the file cleanly
// instead of asking the system for gigabytes.
constexpr uint64_t kMaxStepSide = 65535;
constexpr uint64_t kMaxStepPixels = uint64_t(1) << 28;
bool WithinStepLimits(double width, double height);

int ScaleByUnit(int value, int unit, int current);
FREE_IMAGE_FILTER ResizeFilter(int code);
// The size a resize gives a picture of width x height, or nothing when it
// leaves the picture as it is. The size may be beyond what a step may make.
std::optional<std::pair<long, long>> ResizedSize(int width, int height, const Settings& s);
// Whether a rescale is worth loading the resampler's library for: below 512²
// pixels (source and result) its loading costs more than it saves, and the
// image library rescales, to the same pixels.
bool WorthTheResampler(int srcWidth, int srcHeight, int width, int height);

} // namespace tarvix
