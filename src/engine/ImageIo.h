#pragma once
// The whole-picture path's ends: the input read into an image library bitmap,
// a bitmap encoded into the output file.

#include "dds/DdsHeader.h"
#include "engine/ImageFile.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QString>

namespace tarvix {

class PixelStore;

// Loads the input as a DirectDraw Surface whatever its extension: the top level
// of its first surface. On failure returns null and, when reason is given, says
// why in plain words.
// With a store, large pictures are decoded into its memory; opaque asks for a
// picture without alpha (for outputs that cannot keep it).
FIBITMAP* LoadInputImage(const QString& path, QString* reason = nullptr,
                         PixelStore* store = nullptr, bool opaque = false,
                         const dds::Request& request = {});

// Encodes the image and writes it under a temporary name in the target folder,
// renaming it into place only after everything was written: a failed save never
// destroys an existing file of that name nor leaves a partial one. On failure
// says why in reason, when given ("cannot write PATH: " and the system's text
// for a failed write).
// With memory, the encoded file goes there and path only names it in messages.
bool SaveImageFile(int format, FIBITMAP* image, const QString& path, int flags,
                   QString* reason = nullptr, QByteArray* memory = nullptr);

} // namespace tarvix
