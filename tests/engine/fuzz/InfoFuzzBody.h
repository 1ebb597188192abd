#pragma once
// What the description fuzzer does with one input: "--info"'s lines for the
// bytes as a file, judged with the choices the last byte picks (level, item,
// cube layout, every surface). The tests
// replay the fuzzer's inputs through the same code.

#include "dds/DdsReader.h"
#include "engine/TextureInfo.h"

#include <QByteArray>

namespace tarvix {

inline QStringList DescribeBytes(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    dds::Request request;
    request.selection.mip = pick & 0x7;
    request.selection.layer = (pick >> 3) & 0x3;
    request.selection.cube = dds::CubeLayout((pick >> 5) % 3);
    // The two highest picks list every surface.
    const bool everySurface = (pick >> 5) >= 6;
    bool converts = false;
    return DescribeSource(QStringLiteral("fuzz.dds"), dds::MemorySource(data, size), request,
                          everySurface, &converts);
}

} // namespace tarvix
