/*
 * Maps the legacy DDS pixel format, either a FourCC code or flags with a bit count and channel
 * masks, onto Info: the decoder's format, bytes per block or pixel, the output depth and a display
 * name. FromFourCC handles the block-compressed codes and one bump code itself and hands every
 * other code to FromLegacyCode. FromMasks tries the bump flags first, then RGB, luminance and
 * alpha, and fills in default masks where a file leaves them empty. Each returns false for a
 * format it cannot map; FromMasks also puts the reason in error.
 */
#include "dds/PixelFormats.h"

#include "dds/DxgiFormats.h"

#include <bit>

namespace tarvix::dds {
namespace {

// Block formats set blockBytes (bytes per 4x4 block) instead of bytesPerPixel.
void SetBlock(Info& info, Format format, uint32_t bytes, Output output, const QString& name) {
    info.format = format;
    info.blockCompressed = true;
    info.blockBytes = bytes;
    info.output = output;
    info.name = name;
}

} // namespace

// The code is read low byte first, the order a FourCC is stored in. For example, 'DXT1' stays
// text, while 36 has zero bytes above its first byte and so becomes "36".
QString FourCCText(uint32_t code) {
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((code >> (8 * i)) & 0xFF);
        // Any byte outside printable ASCII makes the whole code a number.
        if (c < 0x20 || c > 0x7E) return QString::number(code); // a numeric D3D format
        text += QLatin1Char(c);
    }
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void SetPlain(Info& info, Format format, uint32_t bytesPerPixel, Output output,
              const QString& name) {
    info.format = format;
    info.blockCompressed = false;
    info.bytesPerPixel = bytesPerPixel;
    info.output = output;
    info.name = name;
}

bool FromFourCC(Info& info, uint32_t code) {
    switch (code) {
    case FourCC("DXT1"):
        SetBlock(info, Format::Bc1, 8, Output::Rgba32, "DXT1");
        return true;
    // DXT2 and DXT4 share the formats of DXT3 and DXT5; only the name tells them apart here.
    case FourCC("DXT2"):
        SetBlock(info, Format::Bc2, 16, Output::Rgba32, "DXT2");
        return true;
    case FourCC("DXT3"):
        SetBlock(info, Format::Bc2, 16, Output::Rgba32, "DXT3");
        return true;
    case FourCC("DXT4"):
        SetBlock(info, Format::Bc3, 16, Output::Rgba32, "DXT4");
        return true;
    case FourCC("DXT5"):
        SetBlock(info, Format::Bc3, 16, Output::Rgba32, "DXT5");
        return true;
    case FourCC("RXGB"):
        SetBlock(info, Format::Bc3, 16, Output::Rgba32, "RXGB");
        // The flag has the row finishing copy alpha into red and make the pixel opaque.
        info.rxgb = true;
        return true;
    case FourCC("ATI1"):
    case FourCC("BC4U"):
        // BC4 has one channel, so it decodes to grey.
        SetBlock(info, Format::Bc4Unsigned, 8, Output::Grey8, "BC4");
        return true;
    case FourCC("BC4S"):
        SetBlock(info, Format::Bc4Signed, 8, Output::Grey8, "BC4 signed");
        return true;
    case FourCC("ATI2"):
    case FourCC("BC5U"):
        SetBlock(info, Format::Bc5Unsigned, 16, Output::Rgb24, "BC5");
        return true;
    case FourCC("BC5S"):
        SetBlock(info, Format::Bc5Signed, 16, Output::Rgb24, "BC5 signed");
        return true;
    case 117: // CxV8U8: signed U and V; the third component is made from them
        SetPlain(info, Format::Bump, 2, Output::Rgb24, QStringLiteral("CxV8U8"));
        // U sits in the low byte and V in the high byte. signedMask 0x3 marks the first two
        // channels as signed, and blue is rebuilt from them as a normal's z.
        info.masks = {0x00FF, 0xFF00, 0, 0};
        info.signedMask = 0x3;
        info.rebuild = Info::Normal::FromRedGreen;
        return true;
    default:
        // Older writers name the uncompressed DXGI layouts by their D3D format
        // number (36, 110 to 116, ...) or a video FourCC.
        return FromLegacyCode(info, code, QStringLiteral("FourCC %1").arg(FourCCText(code)));
    }
}

// Legacy uncompressed layouts described by flags, bit count and masks.
bool FromMasks(Info& info, uint32_t flags, uint32_t bits, Masks masks, QString* error) {
    const bool alpha = flags & DDPF_ALPHAPIXELS;
    // Bump flags are tested before RGB, so a file that sets both decodes as a bump map.
    if (flags & (DDPF_BUMPDUDV | DDPF_BUMPLUMINANCE)) {
        // The signed D3D9 bump layouts: U and V (and W, Q) signed, luminance
        // and the 2-bit alpha unsigned.
        const bool luminance = flags & DDPF_BUMPLUMINANCE;
        struct Bump {
            bool luminance;
            uint32_t bits;
            Masks masks;
            uint32_t signedMask;
            const char* name;
        };
        static constexpr Bump kBumps[] = {
            {false, 16, {0x00FF, 0xFF00, 0, 0}, 0x3, "V8U8"},
            {false, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0xF, "Q8W8V8U8"},
            {false, 32, {0xFFFF, 0xFFFF0000, 0, 0}, 0x3, "V16U16"},
            {false, 32, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}, 0x7, "A2W10V10U10"},
            {true, 16, {0x1F, 0x3E0, 0xFC00, 0}, 0x3, "L6V5U5"},
            {true, 32, {0xFF, 0xFF00, 0xFF0000, 0}, 0x3, "X8L8V8U8"},
        };
        // Entries match on the luminance flag, the bit count and the red and green masks. Blue and
        // alpha are compared only where the entry has them, so a file's extra masks there do not
        // prevent a match.
        for (const Bump& b : kBumps) {
            if (b.luminance != luminance || b.bits != bits || masks.r != b.masks.r ||
                masks.g != b.masks.g)
                continue;
            if (b.masks.b && masks.b != b.masks.b) continue;
            if (b.masks.a && masks.a != b.masks.a) continue;
            // The entry's masks replace the file's, and an alpha mask in the entry gives 32 bits.
            SetPlain(info, Format::Bump, bits / 8, b.masks.a ? Output::Rgba32 : Output::Rgb24,
                     QString::fromLatin1(b.name));
            info.masks = b.masks;
            info.signedMask = b.signedMask;
            return true;
        }
        *error = QStringLiteral("unsupported DDS pixel format: %1-bit bump map").arg(bits);
        return false;
    }
    if (flags & DDPF_RGB) {
        // With no masks given, 8-bit RGB defaults to 3:3:2; masks are cut to one byte.
        if (bits == 8) { // R3G3B2
            if (!masks.r && !masks.g && !masks.b) masks = {0xE0, 0x1C, 0x03, 0};
            masks.r &= 0xFF, masks.g &= 0xFF, masks.b &= 0xFF;
            SetPlain(info, Format::Masked, 1, Output::Rgb24, QStringLiteral("8-bit RGB"));
            info.masks = {masks.r, masks.g, masks.b, 0};
            return true;
        }
        if (bits != 16 && bits != 24 && bits != 32) {
            *error = QStringLiteral("unsupported DDS pixel format: %1-bit RGB").arg(bits);
            return false;
        }
        // Without the alpha flag, any alpha mask is ignored.
        if (!alpha) masks.a = 0;
        // A file that leaves the masks empty means the common layout.
        if (masks.r == 0 && masks.g == 0 && masks.b == 0) {
            // Defaults are 5:6:5 for 16 bits and 8:8:8 for 24 and 32 bits; alpha gets the top byte
            // only for 32 bits flagged as having alpha.
            if (bits == 16)
                masks = {0xF800, 0x07E0, 0x001F, 0};
            else
                masks = {0xFF0000, 0x00FF00, 0x0000FF, bits == 32 && alpha ? 0xFF000000u : 0u};
        }
        // Mask bits beyond the pixel are cleared. For example, a 24-bit file with 0xFF000000 as
        // its alpha mask ends with no alpha and gives Rgb24.
        if (bits < 32) {
            const uint32_t limit = (uint32_t(1) << bits) - 1;
            masks.r &= limit, masks.g &= limit, masks.b &= limit, masks.a &= limit;
        }
        SetPlain(info, Format::Masked, bits / 8, masks.a ? Output::Rgba32 : Output::Rgb24,
                 QStringLiteral("%1-bit RGB%2").arg(bits).arg(masks.a ? "A" : ""));
        info.masks = masks;
        return true;
    }
    if (flags & DDPF_LUMINANCE) {
        // Plain 8-bit luminance, unless an alpha mask comes with the alpha flag.
        if (bits == 8 && !(alpha && masks.a)) {
            SetPlain(info, Format::Luminance8, 1, Output::Grey8, QStringLiteral("8-bit luminance"));
            info.masks.r = 0xFF;
            return true;
        }
        if (bits == 8) { // A4L4
            SetPlain(info, Format::LuminanceAlpha8, 1, Output::Rgba32,
                     QStringLiteral("4-bit luminance and alpha"));
            // Luminance defaults to the low nibble; alpha comes only from the file's mask, cut to
            // one byte.
            info.masks = {masks.r ? masks.r & 0xFF : 0x0F, 0, 0, masks.a & 0xFF};
            return true;
        }
        if (bits == 16 && alpha) {
            SetPlain(info, Format::LuminanceAlpha8, 2, Output::Rgba32,
                     QStringLiteral("luminance and alpha"));
            // The defaults put luminance in the low byte and alpha in the high byte.
            info.masks = {masks.r ? masks.r & 0xFFFF : 0x00FF, 0, 0,
                          masks.a ? masks.a & 0xFFFF : 0xFF00};
            return true;
        }
        if (bits == 16) {
            // The format alone identifies this case; no masks are set.
            SetPlain(info, Format::Luminance16, 2, Output::Grey8,
                     QStringLiteral("16-bit luminance"));
            return true;
        }
        *error = QStringLiteral("unsupported DDS pixel format: %1-bit luminance").arg(bits);
        return false;
    }
    if (flags & DDPF_ALPHA) {
        if (bits != 8) {
            *error = QStringLiteral("unsupported DDS pixel format: %1-bit alpha").arg(bits);
            return false;
        }
        // Output is grey; the row finishing reads that byte as alpha over black.
        SetPlain(info, Format::Alpha8, 1, Output::Grey8, QStringLiteral("8-bit alpha"));
        return true;
    }
    *error = QStringLiteral("unsupported DDS pixel format: flags 0x%1").arg(flags, 0, 16);
    return false;
}

} // namespace tarvix::dds
