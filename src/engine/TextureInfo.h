#pragma once
// What a texture holds, in words, for "--info".

#include "dds/DdsReader.h"
#include "settings/Settings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvix {

// The lines describing the file (size, format, levels, surfaces, alpha, flags,
// bytes) and whether it converts with the settings' choices (level, item, cube
// layout; under every surface, the surfaces that would be written, with their
// sizes, and those the file lacks). converts: whether it would.
QStringList DescribeTexture(const QString& path, const Settings& settings, bool* converts);
// The same from bytes read through source, named path, with the reader's
// request and whether every surface is written.
QStringList DescribeSource(const QString& path, const dds::Source& source,
                           const dds::Request& request, bool everySurface, bool* converts);

} // namespace tarvix
