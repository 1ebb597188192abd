#pragma once
// What both thumbnail writers ask first: whether the arguments can be used, and
// which level of the texture to make the picture from.

#include "dds/DdsHeader.h"

#include <QString>
#include <cstdint>

namespace tarvix {

// False, with the reason, for a size out of range, an output that is the input
// itself or something other than a regular file; checked before anything is
// read.
bool ThumbnailArgumentsUsable(const QString& input, const QString& output, int size,
                              QString* reason);

// The level a thumbnail of size is made from: the smallest at least as large
// as size (the largest when none is), the one with the least to decode.
uint32_t ThumbnailLevel(const dds::Info& info, int size);

} // namespace tarvix
