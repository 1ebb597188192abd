// The frame step on the picture the image library holds: painted row by row
// as the streamed conversion paints it, so that a run without a watermark
// never loads the drawing library (and QtGui with it).

#include "engine/FrameRows.h"
#include "engine/Steps.h"
#include "settings/Vocabulary.h"

namespace tarvix {

FIBITMAP* ApplySolidFrame(FIBITMAP* image, int w, int h, const Settings& s) {
    if (!image || s.doFrame == kFrameNone) return image;
    if (FreeImage_GetBPP(image) != 24) {
        image = ReplaceImage(image, FreeImage_ConvertTo24Bits(image));
        if (!image) return nullptr;
    }
    if (!FrameInEngine(s, w, h)) return image;
    if (int(FreeImage_GetWidth(image)) != w || int(FreeImage_GetHeight(image)) != h) return image;
    static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_RED == 2, "rows are blue, green, red");
    FrameRows frame(s, w, h);
    if (frame.Empty()) return image;
    for (int y = 0; y < h; ++y)
        frame.Paint(y, FreeImage_GetScanLine(image, h - 1 - y));
    return image;
}

} // namespace tarvix
