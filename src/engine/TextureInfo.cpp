/*
 * Turns a texture's header into readable lines and says whether the chosen surfaces would convert.
 * DescribeSource asks the reader to inspect the bytes once. It fills in size, format, levels,
 * surfaces, alpha and flags through the helpers below. Then it either walks every surface a run
 * would write or relies on that single inspection. When nothing converts, the last line carries
 * the reason the reader gave.
 */
#include "engine/TextureInfo.h"

#include "dds/DdsReader.h"
#include "dds/DxgiFormats.h"
#include "dds/Surfaces.h"
#include "platform/Paths.h"

#include <QStringList>
#include <memory>

namespace tarvix {
namespace {

// A volume is described before any cube or array flag. faces is a bit mask with bit 0 for +X up to
// bit 5 for -Z, so faces 0b000101 gives "cube map, 2 of 6 faces (+X +Y)".
QString Surfaces(const dds::Surfaces& s) {
    if (s.volume) return QStringLiteral("volume, %1 slices").arg(s.depth);
    QString text;
    if (s.cube) {
        static const char* const names[] = {"+X", "-X", "+Y", "-Y", "+Z", "-Z"};
        QStringList faces;
        for (int f = 0; f < 6; ++f)
            if (s.faces & (1 << f)) faces << QLatin1String(names[f]);
        text = QStringLiteral("cube map, %1 of 6 faces (%2)")
                   .arg(faces.size())
                   .arg(faces.join(QLatin1Char(' ')));
        if (s.arraySize > 1) text += QStringLiteral(", %1 cubes").arg(s.arraySize);
        return text;
    }
    // An arraySize of 0 or 1 both read as one picture.
    return s.arraySize > 1 ? QStringLiteral("%1 array items").arg(s.arraySize)
                           : QStringLiteral("one picture");
}

// Alpha is reported only when the reader's native output is Rgba32; any other output reads "none"
// whatever alpha mode the header holds.
QString Alpha(const dds::Info& info) {
    if (info.native != dds::Output::Rgba32) return QStringLiteral("none");
    if (info.premultiplied) return QStringLiteral("premultiplied");
    // Premultiplied is checked before the alpha mode; modes other than 3 and 4 all read as
    // straight.
    switch (info.surfaces.alphaMode) {
    case 3:
        return QStringLiteral("opaque (the file says so)");
    case 4:
        return QStringLiteral("custom");
    default:
        return QStringLiteral("straight");
    }
}

// The first surface of the file, laid out as the request says.
dds::Request FirstSurface(const dds::Request& request) {
    dds::Request first = request;
    // Resetting the selection drops any chosen level or item, so the default surface is asked for,
    // while the request's cube layout is kept.
    first.selection = dds::Selection{};
    first.selection.cube = request.selection.cube;
    return first;
}

QString Flags(const dds::Info& info) {
    QStringList flags;
    if (info.normalFlag) flags << QStringLiteral("normal map (pixel-format flag 0x80000000)");
    if (info.rxgb) flags << QStringLiteral("red kept in alpha (RXGB)");
    switch (info.marker) {
    case dds::EditorMarker::YCoCg:
        flags << QStringLiteral("editor marker YCG1 (YCoCg)");
        break;
    case dds::EditorMarker::YCoCgScaled:
        flags << QStringLiteral("editor marker YCG2 (scaled YCoCg)");
        break;
    case dds::EditorMarker::AlphaExponent:
        flags << QStringLiteral("editor marker AEXP (alpha exponent)");
        break;
    case dds::EditorMarker::None:
        break;
    }
    // The flags found are joined in the order they are checked, for example "normal map (...), red
    // kept in alpha (RXGB)".
    return flags.isEmpty() ? QStringLiteral("none") : flags.join(QStringLiteral(", "));
}

} // namespace

QStringList DescribeSource(const QString& path, const dds::Source& source,
                           const dds::Request& request, bool everySurface, bool* converts) {
    QString error;
    // Even when an Info comes back, error is looked at below: without the surface walk, converts
    // is true only if error stayed empty.
    const std::optional<dds::Info> info = dds::Inspect(source, &error, request);
    QStringList lines{path};
    *converts = false;
    if (!info) {
        lines << QStringLiteral("  converts: no: ") + error;
        return lines;
    }
    QString format = info->name;
    // A DXGI code replaces the reader's name with its number and name; otherwise the FourCC is
    // appended only when the name does not already contain it.
    if (info->dxgi)
        format = QStringLiteral("DXGI %1 %2").arg(info->dxgi).arg(dds::DxgiName(info->dxgi));
    else if (!info->fourCC.isEmpty() && !format.contains(info->fourCC))
        format += QStringLiteral(" (FourCC %1)").arg(info->fourCC);
    // A fileBytes of UINT64_MAX stands for a header describing more than a file can hold, so only
    // the actual size is printed beside that note.
    lines << QStringLiteral("  size: %1 x %2").arg(info->width).arg(info->height)
          << QStringLiteral("  format: ") + format
          << QStringLiteral("  mip levels: %1").arg(info->surfaces.mipLevels)
          << QStringLiteral("  surfaces: ") + Surfaces(info->surfaces)
          << QStringLiteral("  alpha: ") + Alpha(*info)
          << QStringLiteral("  flags: ") + Flags(*info)
          << (info->fileBytes == UINT64_MAX
                  ? QStringLiteral("  file bytes: %1, the header describes more than a file "
                                   "can hold")
                        .arg(source.Size())
                  : QStringLiteral("  file bytes: %1, the header describes %2")
                        .arg(source.Size())
                        .arg(info->fileBytes));
    if (everySurface) {
        // What a run writing every surface would write, one line each.
        dds::SurfaceWalk walk;
        dds::Selection selection;
        dds::Info chosen;
        QStringList written;
        // If Open fails, error holds its reason and nothing is listed, yet Total and Missing are
        // still read from the walk.
        if (walk.Open(source, request, &error))
            while (walk.Next(&selection, &chosen))
                written << QStringLiteral("    %1: %2 x %3")
                               .arg(walk.NameOf(selection))
                               .arg(chosen.CanvasWidth())
                               .arg(chosen.CanvasHeight());
        lines
            << QStringLiteral("  surfaces written: %1 of %2").arg(written.size()).arg(walk.Total())
            << written;
        // MissingNames can be shorter than the Missing count; then ", ..." marks the rest, so 10
        // missing with 3 names prints the three names followed by ", ...".
        if (walk.Missing() > 0)
            lines << QStringLiteral("  surfaces missing: %1 (%2%3)")
                         .arg(walk.Missing())
                         .arg(walk.MissingNames().join(QStringLiteral(", ")),
                              walk.Missing() > uint64_t(walk.MissingNames().size())
                                  ? QStringLiteral(", ...")
                                  : QString());
        *converts = !written.isEmpty();
        // Not even the first surface: the reason the reader gives for it.
        if (!*converts && error.isEmpty()) dds::Inspect(source, &error, FirstSurface(request));
    } else {
        *converts = error.isEmpty();
    }
    // With no surface written and no reason from the walk, the reason comes from inspecting the
    // first surface under the same cube layout.
    lines << (*converts ? QStringLiteral("  converts: yes")
                        : QStringLiteral("  converts: no: ") + error);
    return lines;
}

} // namespace tarvix
