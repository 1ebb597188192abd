#pragma once
// Output file names from the "Filename Mask" template, and the same placeholders
// in the text of a text watermark.

#include "settings/Settings.h"

#include <QString>
#include <cstdint>

namespace tarvix {

// Which picture of a texture an output holds.
struct SurfaceFacts {
    int32_t mip = 0;   // "%mip%": the level, 0 the largest
    int32_t layer = 0; // "%layer%": the array item, cube or volume slice
    QString face;      // "%face%": px, nx, py, ny, pz, nz; empty where there is none
    // Every surface of a texture: what its name gets before the extension when
    // the mask names none of the three ("_3_px_mip0").
    QString suffix;
};

// What the placeholders of one file's name and watermark text stand for.
struct NameFacts {
    QString input;     // the texture's path
    QString extension; // the output extension
    int32_t bpp = 0, width = 0, height = 0;
    int32_t random = 1;  // "%rnd%"
    int32_t counter = 1; // "%n%"
    SurfaceFacts surface;
};

// The output folder and, with "Keep Subfolders", the entry's subfolder.
QString OutputFolderOf(const QString& outputFolder, const QString& subfolder,
                       const Settings& settings);
QString OutputFileName(const NameFacts& facts, const Settings& settings);
QString WatermarkText(const NameFacts& facts, const Settings& settings);
// Replaces every occurrence of placeholder (any letter case) by its value.
QString SubstitutePlaceholder(const QString& text, const QString& placeholder,
                              const NameFacts& facts);
// Whether a file's name or text watermark depends on the files converted before
// it in the run ("%n%", "%rnd%"): such a file is named only once every earlier
// file of the list has converted or failed.
bool UsesRunNumbers(const Settings& settings);
// Whether the output name needs the picture (its depth or size) to be known.
bool NameNeedsPicture(const Settings& settings);
// Whether the name or text watermark names the cube face (under one surface
// only the texture's header can tell).
bool NamesFace(const Settings& settings);
// Why a file name from the mask may not be used, or empty when it may: it must
// stay inside the output folder (no ".." component, not absolute) and hold no
// NUL or other control character.
QString UnsafeOutputName(const QString& name);
// The name without its last extension ("a.b.dds" -> "a.b").
QString StripExtension(const QString& name);

} // namespace tarvix
