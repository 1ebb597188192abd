// Bringing the image to the output's bits per pixel: a JPEG is written with 24
// bits of colour or 8 of grey, the two depths its format lists.

#include "engine/Steps.h"

namespace tarvix {

FIBITMAP* ApplyOutputDepth(FIBITMAP* image, int32_t target) {
    if (!image) return nullptr;
    if (static_cast<int32_t>(FreeImage_GetBPP(image)) == target) return image;
    switch (target) {
    case 24:
        return ReplaceImage(image, FreeImage_ConvertTo24Bits(image));
    case 8:
        return ReplaceImage(image, FreeImage_ConvertTo8Bits(image));
    default:
        FreeImage_Unload(image);
        return nullptr;
    }
}

} // namespace tarvix
