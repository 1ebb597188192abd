#include "dds/DdsHeader.h"

#include "dds/DxgiFormats.h"
#include "dds/PixelFormats.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarvix::dds {
namespace {

// Surface flags of the second caps word.
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_CUBEMAP_FACES = 0xFC00; // +X 0x400 .. -Z 0x8000
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;
constexpr uint32_t kDx10Cube = 0x4;    // miscFlag of the DX10 header
constexpr uint32_t kDx10Texture1D = 2; // resourceDimension of the DX10 header
constexpr uint32_t kDx10Texture3D = 4;

} // namespace

uint64_t Info::RowBytesFor(uint32_t w) const {
    if (blockCompressed) return uint64_t((w + 3) / 4) * blockBytes;
    return (uint64_t(w) + groupPixels - 1) / groupPixels * bytesPerPixel;
}

uint64_t Info::RowBytes() const {
    return RowBytesFor(width);
}

uint32_t Info::Rows() const {
    return blockCompressed ? (height + 3) / 4 : height;
}

uint64_t Info::PictureBytes(uint32_t w, uint32_t h) const {
    const uint64_t row = RowBytesFor(w);
    const uint64_t rows = blockCompressed ? (h + 3) / 4 : h;
    // Planar video formats: the chroma plane follows the luma rows.
    const uint64_t chroma = chromaRows ? row * ((h + chromaRows - 1) / chromaRows) : 0;
    return row * rows + chroma;
}

uint32_t Info::CanvasWidth() const {
    if (cells.empty()) return width;
    return width * (selection.cube == CubeLayout::Cross ? 4 : 6);
}

uint32_t Info::CanvasHeight() const {
    if (cells.empty()) return height;
    return height * (selection.cube == CubeLayout::Cross ? 3 : 1);
}

namespace {

QString Plural(uint64_t n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// "the texture has 11 mip levels (0..10)"
QString OutOfRange(uint64_t n, const char* one, const char* many, const QString& more = {}) {
    return QStringLiteral("the texture has %1%2 (%3)")
        .arg(Plural(n, one, many), more,
             n == 1 ? QStringLiteral("0") : QStringLiteral("0..%1").arg(n - 1));
}

// The largest number of mip levels a picture of this size can have.
uint32_t MaxLevels(uint32_t w, uint32_t h, uint32_t d) {
    uint32_t largest = std::max({w, h, d}), levels = 1;
    while (largest > 1)
        largest >>= 1, ++levels;
    return levels;
}

// Sums and products of sizes that a hostile header may make overflow.
bool Add(uint64_t& sum, uint64_t v) {
    return !__builtin_add_overflow(sum, v, &sum);
}
bool Mul(uint64_t a, uint64_t b, uint64_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// The face order of the file and the cells of the cross and the strip.
constexpr uint32_t kCrossCell[6][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};

// Finds the chosen picture (and the faces of a cross or strip): their offsets
// and size, checked against the file. False with the reason.
bool Select(Info& info, const Selection& sel, uint64_t dataStart, uint64_t fileSize,
            QString* error) {
    const Surfaces& sf = info.surfaces;
    info.selection = sel;
    if (sel.mip >= sf.mipLevels) {
        *error = OutOfRange(sf.mipLevels, "mip level", "mip levels");
        return false;
    }
    const uint32_t w = std::max(1u, info.width >> sel.mip);
    const uint32_t h = std::max(1u, info.height >> sel.mip);
    const uint32_t depth = sf.volume ? std::max(1u, sf.depth >> sel.mip) : 1;
    const uint32_t layers = sf.volume ? depth : sf.arraySize;
    if (sel.layer >= layers) {
        *error = sf.volume ? OutOfRange(layers, "slice", "slices",
                                        QStringLiteral(" at mip level %1").arg(sel.mip))
                 : sf.cube ? OutOfRange(layers, "cube", "cubes")
                           : OutOfRange(layers, "array item", "array items");
        return false;
    }
    const QString overflow = QStringLiteral("invalid DDS header: its surfaces add up to more "
                                            "bytes than a file can hold");
    // Bytes of every level before the chosen one, and of a whole mip chain.
    uint64_t before = 0, chain = 0;
    for (uint32_t m = 0; m < sf.mipLevels; ++m) {
        const uint32_t lw = std::max(1u, info.width >> m), lh = std::max(1u, info.height >> m);
        uint64_t level = 0;
        if (!Mul(info.PictureBytes(lw, lh), sf.volume ? std::max(1u, sf.depth >> m) : 1, level) ||
            !Add(chain, level) || (m < sel.mip && !Add(before, level))) {
            *error = overflow;
            return false;
        }
    }
    const uint64_t picture = info.PictureBytes(w, h);
    const int faces = sf.cube ? std::popcount(unsigned(sf.faces)) : 1;
    // Where the picture of face ordinal k of the chosen layer starts.
    auto offsetOf = [&](uint32_t k, uint64_t& at) {
        at = dataStart;
        uint64_t skip = 0;
        if (sf.volume) return Mul(sel.layer, picture, skip) && Add(at, before) && Add(at, skip);
        return Mul(uint64_t(sel.layer) * uint64_t(faces) + k, chain, skip) && Add(at, skip) &&
               Add(at, before);
    };
    uint64_t end = 0;
    info.width = w;
    info.height = h;
    info.cells.clear();
    if (sf.cube && sel.cube != CubeLayout::First) {
        uint32_t ordinal = 0;
        for (uint32_t f = 0; f < 6; ++f) {
            if (!(sf.faces & (1u << f))) continue; // a missing face leaves its cell empty
            Cell cell;
            if (!offsetOf(ordinal++, cell.offset) || !Add(end = cell.offset, picture)) {
                *error = overflow;
                return false;
            }
            cell.column = sel.cube == CubeLayout::Cross ? kCrossCell[f][0] : f;
            cell.row = sel.cube == CubeLayout::Cross ? kCrossCell[f][1] : 0;
            info.cells.push_back(cell);
        }
        const uint64_t cw = uint64_t(info.CanvasWidth()), ch = uint64_t(info.CanvasHeight());
        if (cw > kMaxDimension || ch > kMaxDimension || cw * ch > kMaxPixels) {
            *error = QStringLiteral("DDS image too large: the cube's %1 x %2 layout passes the "
                                    "limit of %3 pixels a side and %4 pixels in all")
                         .arg(cw)
                         .arg(ch)
                         .arg(kMaxDimension)
                         .arg(kMaxPixels);
            return false;
        }
        info.dataOffset = info.cells.front().offset;
    } else {
        // The face's place among the faces the file holds.
        uint32_t ordinal = 0;
        if (sf.cube && sel.face >= 0) {
            if (sel.face > 5 || !(sf.faces & (1u << sel.face))) {
                *error = QStringLiteral("the cube map holds no face %1").arg(FaceName(sel.face));
                return false;
            }
            ordinal = uint32_t(std::popcount(unsigned(sf.faces) & ((1u << sel.face) - 1)));
        }
        if (!offsetOf(ordinal, info.dataOffset) || !Add(end = info.dataOffset, picture)) {
            *error = overflow;
            return false;
        }
    }
    info.dataBytes = picture;
    if (info.chromaRows) info.chromaOffset = info.dataOffset + info.RowBytes() * info.Rows();
    if (fileSize < end) {
        // The palette counts as pixel data: without it there is no picture.
        const uint64_t start = info.paletteOffset ? info.paletteOffset : dataStart;
        *error = QStringLiteral("truncated DDS data: %1 bytes expected, %2 present")
                     .arg(end - start)
                     .arg(fileSize > start ? fileSize - start : 0);
        return false;
    }
    return true;
}

// What the caller's choices make of the decoded pixels.
void ChooseSteps(Info& info, const Request& request) {
    info.native = info.output;
    const bool twoChannel =
        info.format == Format::Bc5Unsigned || info.format == Format::Bc5Signed ||
        (info.format == Format::Layout && info.layout.packing == Packing::Components &&
         info.layout.components == 2) ||
        (info.format == Format::Bump && !info.masks.b && !info.masks.a);
    if (request.normals != NormalMapMode::Raw && info.rebuild == Info::Normal::None) {
        if (info.format == Format::Bc3 && !info.rxgb && info.normalFlag)
            info.rebuild = Info::Normal::FromAlphaGreen;
        else if (twoChannel && (info.normalFlag || request.normals == NormalMapMode::Rebuild))
            info.rebuild = Info::Normal::FromRedGreen;
    }
    info.decodeMarker = request.normals != NormalMapMode::Raw &&
                        info.marker != EditorMarker::None && info.native == Output::Rgba32;
    // One channel is the whole picture: alpha is that channel or dropped.
    info.channel = request.channel;
    info.background = request.channel == Channel::All ? request.background : std::nullopt;
    info.hdr = info.format == Format::Bc6hUnsigned || info.format == Format::Bc6hSigned ||
               (info.format == Format::Layout && info.layout.kind == ValueKind::Float);
    if (info.hdr) info.tones = request.tones;
    // Once a step has used the alpha channel, the picture is opaque.
    if (info.channel != Channel::All)
        info.output = Output::Grey8;
    else if (info.Transforms() && info.native != Output::Grey8)
        info.output = Output::Rgb24;
}

// The fields of the header as the file holds them (after the "DDS " magic):
// the 124-byte header with its pixel format, and the DX10 extension.
struct HeaderRecord {
    uint32_t size, flags, height, width, pitchOrLinearSize, depth, mipMapCount;
    uint32_t reserved1[11]; // a writer's marker may stand here
    struct {
        uint32_t size, flags, fourCC, rgbBitCount;
        Masks masks;
    } pixelFormat;
    uint32_t caps, caps2, caps3, caps4, reserved2;
    struct {
        uint32_t dxgiFormat, resourceDimension, miscFlag, arraySize, miscFlags2;
    } dx10; // zero unless the pixel format says DX10 and the bytes are there
};

// Reads the fields in their order; head holds at least kHeaderBytes, and the
// extension is read when headBytes holds it too.
HeaderRecord ReadRecord(const uint8_t* head, size_t headBytes) {
    const uint8_t* at = head + 4;
    auto next = [&at] {
        const uint32_t value = Read32(at);
        at += 4;
        return value;
    };
    HeaderRecord r{};
    r.size = next();
    r.flags = next();
    r.height = next();
    r.width = next();
    r.pitchOrLinearSize = next();
    r.depth = next();
    r.mipMapCount = next();
    for (uint32_t& word : r.reserved1)
        word = next();
    r.pixelFormat.size = next();
    r.pixelFormat.flags = next();
    r.pixelFormat.fourCC = next();
    r.pixelFormat.rgbBitCount = next();
    r.pixelFormat.masks = Masks{next(), next(), next(), next()};
    r.caps = next();
    r.caps2 = next();
    r.caps3 = next();
    r.caps4 = next();
    r.reserved2 = next();
    if (headBytes >= kHeaderBytes + kDx10Bytes) {
        r.dx10.dxgiFormat = next();
        r.dx10.resourceDimension = next();
        r.dx10.miscFlag = next();
        r.dx10.arraySize = next();
        r.dx10.miscFlags2 = next();
    }
    return r;
}

} // namespace

namespace {

// The sizes the header states: its own, its pixel format's and the picture's.
bool CheckSizes(const HeaderRecord& h, QString* error) {
    const uint32_t width = h.width, height = h.height;
    if (h.size != 124) {
        *error = QStringLiteral("invalid DDS header: size %1, 124 expected").arg(h.size);
        return false;
    }
    if (h.pixelFormat.size != 32) {
        *error = QStringLiteral("invalid DDS pixel format: size %1, 32 expected")
                     .arg(h.pixelFormat.size);
        return false;
    }
    if (width == 0 || height == 0) {
        *error = QStringLiteral("invalid DDS dimensions: %1 x %2").arg(width).arg(height);
        return false;
    }
    if (width > kMaxDimension || height > kMaxDimension || uint64_t(width) * height > kMaxPixels) {
        // Name the limit that was passed: a side, or the pixels in all.
        *error = width > kMaxDimension || height > kMaxDimension
                     ? QStringLiteral("DDS image too large: %1 x %2 (a side may have at most %3 "
                                      "pixels)")
                           .arg(width)
                           .arg(height)
                           .arg(kMaxDimension)
                     : QStringLiteral("DDS image too large: %1 x %2 (%3 pixels; a picture may "
                                      "have at most %4 pixels, 16384 x 16384)")
                           .arg(width)
                           .arg(height)
                           .arg(uint64_t(width) * height)
                           .arg(kMaxPixels);
        return false;
    }
    return true;
}

// The pixel format: a FourCC (or the DX10 extension's DXGI format), a palette,
// or channel masks.
bool ReadFormat(const HeaderRecord& h, size_t headBytes, uint64_t fileSize, Info& info,
                QString* error) {
    const uint32_t pfFlags = h.pixelFormat.flags, fourCC = h.pixelFormat.fourCC;
    const uint32_t bitCount = h.pixelFormat.rgbBitCount;
    if (pfFlags & DDPF_FOURCC) {
        if (fourCC == FourCC("DX10")) {
            if (fileSize < kHeaderBytes + kDx10Bytes || headBytes < kHeaderBytes + kDx10Bytes) {
                *error = QStringLiteral("truncated DDS header: %1 bytes expected, %2 present")
                             .arg(kHeaderBytes + kDx10Bytes)
                             .arg(fileSize);
                return false;
            }
            const uint32_t dxgi = h.dx10.dxgiFormat;
            info.dxgi = dxgi;
            // A one-dimensional texture has no height to speak of.
            if (h.dx10.resourceDimension == kDx10Texture1D) {
                *error = QStringLiteral("unsupported DDS texture: one-dimensional");
                return false;
            }
            if (!FromDxgi(info, dxgi)) {
                const QString name = DxgiName(dxgi);
                *error = QStringLiteral("unsupported DDS format: DXGI %1").arg(dxgi) +
                         (name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name));
                return false;
            }
            info.dataOffset = kHeaderBytes + kDx10Bytes;
        } else if (!FromFourCC(info, fourCC)) {
            *error = QStringLiteral("unsupported DDS format: FourCC %1").arg(FourCCText(fourCC));
            return false;
        }
    } else if (pfFlags & DDPF_PALETTEINDEXED8) {
        if (bitCount == 16) // A8P8: an index, then an alpha byte
            SetPlain(info, Format::PaletteAlpha8, 2, Output::Rgba32,
                     QStringLiteral("8-bit palette and alpha"));
        else
            SetPlain(info, Format::Palette8, 1, Output::Rgba32, QStringLiteral("8-bit palette"));
        info.paletteOffset = kHeaderBytes;
        info.dataOffset = kHeaderBytes + kPaletteBytes;
    } else if (!FromMasks(info, pfFlags, bitCount, h.pixelFormat.masks, error)) {
        return false;
    }
    return true;
}

// What the header says beyond the first picture: levels, cube faces, array
// items or slices, alpha, flags, an editor's marker.
void ReadSurfaces(const HeaderRecord& h, Info& info) {
    const uint32_t pfFlags = h.pixelFormat.flags, fourCC = h.pixelFormat.fourCC;
    Surfaces& sf = info.surfaces;
    const uint32_t mipCount = h.mipMapCount;
    const uint32_t caps2 = h.caps2;
    uint32_t depth = std::max(1u, h.depth);
    const bool dx10 = (pfFlags & DDPF_FOURCC) && fourCC == FourCC("DX10");
    if (dx10) {
        sf.volume = h.dx10.resourceDimension == kDx10Texture3D;
        sf.cube = !sf.volume && (h.dx10.miscFlag & kDx10Cube);
        sf.arraySize = sf.volume ? 1 : std::max(1u, h.dx10.arraySize);
        sf.alphaMode = h.dx10.miscFlags2 & 0x7;
        if (sf.cube) sf.faces = 0x3F;
    } else {
        sf.cube = caps2 & DDSCAPS2_CUBEMAP;
        sf.volume = !sf.cube && (caps2 & DDSCAPS2_VOLUME) && depth > 1;
        // A cube map that names no face means all six, as writers of whole
        // cubes sometimes leave the face flags out.
        if (sf.cube) sf.faces = uint8_t((caps2 & DDSCAPS2_CUBEMAP_FACES) >> 10);
        if (sf.cube && !sf.faces) sf.faces = 0x3F;
    }
    sf.depth = sf.volume ? depth : 1;
    sf.mipLevels = std::clamp(mipCount, 1u, MaxLevels(info.width, info.height, sf.depth));
    info.normalFlag = pfFlags & DDPF_NORMAL;
    info.premultiplied =
        fourCC == FourCC("DXT2") || fourCC == FourCC("DXT4") || (dx10 && sf.alphaMode == 2);
    if (pfFlags & DDPF_FOURCC) info.fourCC = FourCCText(fourCC);
    // An editor's marker: "GIMP-DDS" and a code in the reserved words.
    if (h.reserved1[0] == FourCC("GIMP") && h.reserved1[1] == FourCC("-DDS")) {
        const uint32_t marker = h.reserved1[3];
        info.marker = marker == FourCC("YCG1")   ? EditorMarker::YCoCg
                      : marker == FourCC("YCG2") ? EditorMarker::YCoCgScaled
                      : marker == FourCC("AEXP") ? EditorMarker::AlphaExponent
                                                 : EditorMarker::None;
    }
}

// What the whole file should take: every surface's mip chain; UINT64_MAX when
// that passes what a file can hold.
uint64_t FileBytesOf(const Info& info) {
    const Surfaces& sf = info.surfaces;
    uint64_t chain = 0, total = info.dataOffset;
    bool fits = true;
    for (uint32_t m = 0; m < sf.mipLevels && fits; ++m) {
        uint64_t level = 0;
        fits = Mul(info.PictureBytes(std::max(1u, info.width >> m), std::max(1u, info.height >> m)),
                   sf.volume ? std::max(1u, sf.depth >> m) : 1, level) &&
               Add(chain, level);
    }
    const uint64_t surfaces =
        uint64_t(sf.arraySize) * uint64_t(sf.cube ? std::popcount(unsigned(sf.faces)) : 1);
    uint64_t all = 0;
    return fits && Mul(chain, surfaces, all) && Add(total, all) ? total : UINT64_MAX;
}

} // namespace

QString FaceName(int face) {
    static const char* const names[] = {"px", "nx", "py", "ny", "pz", "nz"};
    return face >= 0 && face < 6 ? QLatin1String(names[face]) : QString::number(face);
}

std::optional<Info> ParseHeader(const uint8_t* head, size_t headBytes, uint64_t fileSize,
                                QString* error, const Request& request, Info* described) {
    QString ignored;
    if (!error) error = &ignored;
    if (fileSize < 4 || headBytes < 4 || std::memcmp(head, "DDS ", 4) != 0) {
        *error = QStringLiteral("not a DDS file: it does not begin with \"DDS \"");
        return std::nullopt;
    }
    if (fileSize < kHeaderBytes || headBytes < kHeaderBytes) {
        *error = QStringLiteral("truncated DDS header: %1 bytes expected, %2 present")
                     .arg(kHeaderBytes)
                     .arg(fileSize);
        return std::nullopt;
    }
    const HeaderRecord h = ReadRecord(head, headBytes);
    if (!CheckSizes(h, error)) return std::nullopt;
    Info info;
    info.width = h.width;
    info.height = h.height;
    info.dataOffset = kHeaderBytes;
    if (!ReadFormat(h, headBytes, fileSize, info, error)) return std::nullopt;
    ReadSurfaces(h, info);
    info.fileBytes = FileBytesOf(info);
    info.native = info.output;
    if (described) *described = info;
    if (!Select(info, request.selection, info.dataOffset, fileSize, error)) return std::nullopt;
    ChooseSteps(info, request);
    return info;
}

} // namespace tarvix::dds
