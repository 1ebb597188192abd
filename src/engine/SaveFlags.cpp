/*
 * Builds the image library's JPEG save flags from the settings: the quality number as the base
 * value, with at most one subsampling bit and at most one encoding bit or'd onto it.
 */
#include "engine/SaveFlags.h"

#include <FreeImage.h>

namespace tarvix {

int32_t SaveFlagsFor(const QString& ext, const Settings& s) {
    // JPEG is the one format this program writes; any other has no flags.
    if (ext != QLatin1String("jpg")) return 0;
    // The quality goes in unchecked; a chroma or save-as code outside the cases below adds no bit,
    // so the library's own default applies to that choice.
    int32_t flags = s.jpgQuality;
    switch (s.jpgChroma) {
    case 0:
        flags |= JPEG_SUBSAMPLING_444;
        break;
    case 1:
        flags |= JPEG_SUBSAMPLING_422;
        break;
    case 2:
        flags |= JPEG_SUBSAMPLING_420;
        break;
    case 3:
        flags |= JPEG_SUBSAMPLING_411;
        break;
    default:
        break;
    }
    switch (s.jpgSaveAs) {
    case 1:
        flags |= JPEG_BASELINE;
        break;
    case 2:
        flags |= JPEG_OPTIMIZE;
        break;
    case 3:
        flags |= JPEG_PROGRESSIVE;
        break;
    default:
        break;
    }
    return flags;
}

} // namespace tarvix
