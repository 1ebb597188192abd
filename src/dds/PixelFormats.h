#pragma once
// The legacy pixel formats of the DDS header: a FourCC code, or channel masks
// with their flags; what each gives a picture as.

#include "dds/DdsHeader.h"

#include <QString>
#include <cstdint>

namespace tarvix::dds {

// Header flags and pixel-format flags of the DDS container.
inline constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
inline constexpr uint32_t DDPF_ALPHA = 0x2;
inline constexpr uint32_t DDPF_FOURCC = 0x4;
inline constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
inline constexpr uint32_t DDPF_RGB = 0x40;
inline constexpr uint32_t DDPF_LUMINANCE = 0x20000;
inline constexpr uint32_t DDPF_BUMPLUMINANCE = 0x40000;
inline constexpr uint32_t DDPF_BUMPDUDV = 0x80000;
inline constexpr uint32_t DDPF_NORMAL = 0x80000000; // a swizzled normal map (DXT5nm)

// "'DXT1'", or the number of a numeric D3D format.
QString FourCCText(uint32_t code);
// Sets a format whose pixels are whole bytes (bytesPerPixel each).
void SetPlain(Info& info, Format format, uint32_t bytesPerPixel, Output output,
              const QString& name);
// The format of a FourCC code; false for a code this reader does not decode.
bool FromFourCC(Info& info, uint32_t code);
// The format of channel masks and their flags; false, with the reason, for
// masks no picture can be made of.
bool FromMasks(Info& info, uint32_t flags, uint32_t bits, Masks masks, QString* error);

} // namespace tarvix::dds
