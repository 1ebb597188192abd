#pragma once
// What the strip fuzzer does with one input: the file opened as a strip reader
// with the choices its last two bytes pick, then asked for every row range a
// conversion and a thumbnail ask for, and a few that must be refused. The tests
// replay the fuzzer's inputs through the same code.

#include "dds/DdsReader.h"

#include <QByteArray>
#include <algorithm>
#include <vector>

namespace tarvix {

inline void DecodeStripsOf(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    dds::Request request;
    request.selection.mip = pick & 0x3;
    request.selection.layer = (pick >> 2) & 0x1;
    request.selection.cube = dds::CubeLayout((pick >> 3) % 3);
    request.normals = dds::NormalMapMode((pick >> 5) % 3);
    if (pick & 0x40) request.background = 0x336699;
    // The byte before picks the tone mapping, the exposure and a channel.
    const uint8_t more = size > 1 ? data[size - 2] : 0;
    request.tones.mode = dds::HdrMode(more % 3);
    request.tones.exposure = float(int((more >> 2) & 0x7) - 3) * 1.5f;
    request.channel = dds::Channel((more >> 5) % 5);
    QString error;
    const std::unique_ptr<dds::StripReader> reader =
        dds::StripReader::OpenMemory(data, size, &error, pick & 0x80, request);
    if (!reader) return;
    const uint32_t w = reader->Width(), h = reader->Height();
    // A header may claim far more pixels than its bytes hold; the rows asked
    // for stay few so that a run stays quick, however wide the claim.
    if (w == 0 || h == 0 || w > 16384) return;
    const size_t pitch = size_t(w) * size_t(reader->Bpp() / 8);
    const uint32_t align = reader->RowAlignment();
    std::vector<uint8_t> strip(pitch * 64);
    auto decode = [&](uint32_t first, uint32_t count) {
        if (count > 64) count = 64;
        reader->Decode(first, count, strip.data(), ptrdiff_t(pitch));
    };
    // A conversion's strips of 16 and 64 rows from the top, as far as the
    // first few and the last.
    for (uint32_t rows : {16u, 64u})
        for (uint32_t first = 0; first < h && first < 8 * rows; first += rows)
            decode(first, std::min(rows, h - first));
    const uint32_t lastFirst = (h - 1) / align * align;
    decode(lastFirst, h - lastFirst);
    // A thumbnail's halves start on an aligned row near the middle.
    const uint32_t middle = h / 2 / align * align;
    decode(middle, std::min(64u, h - middle));
    // A strip the wrong way round: unaligned, past the end, empty, too long.
    decode(1, 3);
    decode(h, 1);
    decode(0, 0);
    decode(h - 1, 2);
    // And the same rows written upwards, as into a bitmap.
    reader->Decode(0, std::min(h, 4u) / std::min(h, align) * std::min(h, align),
                   strip.data() + pitch * 3, -ptrdiff_t(pitch));
}

} // namespace tarvix
