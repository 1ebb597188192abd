#pragma once
// What the caller's choices make of decoded pixels: a normal map rebuilt, an
// editor's marker decoded, alpha over a background, one channel kept.

#include "dds/DdsHeader.h"

#include <FreeImage.h>

namespace tarvix::dds {

inline int BytesOfOutput(Output output) {
    return output == Output::Grey8 ? 1 : output == Output::Rgb24 ? 3 : 4;
}

// One decoded row in the format's own layout (Info::native) into a row of the
// bitmap the caller gets (Info::output: 24 bits, or the grey of one channel).
void FinishRow(const Info& info, const BYTE* src, BYTE* dst);

} // namespace tarvix::dds
