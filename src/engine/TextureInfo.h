#pragma once
// What a texture holds, in words, for "--info".

#include "dds/DdsHeader.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvix {

// The lines describing the file (size, format, levels, surfaces, alpha, flags,
// bytes, whether it converts with the defaults); read is false when the file's
// header could not be read at all.
QStringList DescribeTexture(const QString& path, bool* read);
// The same lines from what the header gave (nothing when it could not be
// read), the reason it would not convert (empty when it would) and the bytes
// the file holds.
QStringList DescribeInfo(const QString& path, const std::optional<dds::Info>& info,
                         const QString& error, uint64_t present);

} // namespace tarvix
