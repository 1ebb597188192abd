/*
 * Checks a thumbnail's arguments in a fixed order (size range, output not the input, then whether
 * the output may be replaced) and picks the mip level to shrink from.
 */
#include "engine/ThumbnailRules.h"

#include "core/PluginApi.h"
#include "engine/ImageFile.h"
#include "platform/Paths.h"

#include <algorithm>

namespace tarvix {

bool ThumbnailArgumentsUsable(const QString& input, const QString& output, int size,
                              QString* reason) {
    if (size < 1 || size > kMaxThumbnailSize) {
        if (reason) *reason = QStringLiteral("thumbnail size out of range");
        return false;
    }
    if (SameFile(input, output)) {
        if (reason) *reason = QStringLiteral("the thumbnail would replace the input file");
        return false;
    }
    return OutputMayReplace(output, reason);
}

uint32_t ThumbnailLevel(const dds::Info& info, int size) {
    uint32_t level = 0;
    // Steps down while the next level's larger side still reaches size. For example, 1024x512 with
    // 11 levels and size 128 stops at level 3 (128x64), since level 4's 64 is too small.
    while (level + 1 < info.surfaces.mipLevels &&
           std::max(info.width >> (level + 1), info.height >> (level + 1)) >= uint32_t(size))
        ++level;
    return level;
}

} // namespace tarvix
