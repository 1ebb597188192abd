#pragma once

#include <FreeImage.h>

namespace tarvix {

// "DDS Load As" 2 (RGBA) exchanges red and blue through a 32-bit copy of the
// pixels; every other code leaves the image as loaded.
inline bool LoadAsChangesPixels(int loadAs) {
    return loadAs == 2;
}
FIBITMAP* ApplyLoadAs(FIBITMAP* image, int loadAs);

} // namespace tarvix
