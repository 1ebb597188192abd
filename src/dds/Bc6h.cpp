// BC6H: high-dynamic-range RGB in fourteen modes, unsigned or signed halves.
// Each mode has a decoder of its own, its layout of bits worked out when the
// program is compiled, so that each field is a shift and a mask.

#include "dds/BlockDecoders.h"

#include "dds/BptcTables.h"
#include "dds/Tones.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace tarvix::dds {
namespace {

struct ModeSpec {
    int number;
    bool transformed;
    int partitionBits;
    int endpointBits;
    int deltaBits[3];
    // Where each bit of the block goes, from the lowest bit: "v[a:b]" fields.
    const char* layout;
};

constexpr ModeSpec kModeSpecs[14] = {
    {0,
     true,
     5,
     10,
     {5, 5, 5},
     "m[1:0],g2[4],b2[4],b3[4],r0[9:0],g0[9:0],b0[9:0],r1[4:0],g3[4],g2[3:0],g1[4:0],b3[0],"
     "g3[3:0],b1[4:0],b3[1],b2[3:0],r2[4:0],b3[2],r3[4:0],b3[3]"},
    {1,
     true,
     5,
     7,
     {6, 6, 6},
     "m[1:0],g2[5],g3[4],g3[5],r0[6:0],b3[0],b3[1],b2[4],g0[6:0],b2[5],b3[2],g2[4],b0[6:0],"
     "b3[3],b3[5],b3[4],r1[5:0],g2[3:0],g1[5:0],g3[3:0],b1[5:0],b2[3:0],r2[5:0],r3[5:0]"},
    {2,
     true,
     5,
     11,
     {5, 4, 4},
     "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[4:0],r0[10],g2[3:0],g1[3:0],g0[10],b3[0],g3[3:0],"
     "b1[3:0],b0[10],b3[1],b2[3:0],r2[4:0],b3[2],r3[4:0],b3[3]"},
    {6,
     true,
     5,
     11,
     {4, 5, 4},
     "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[3:0],r0[10],g3[4],g2[3:0],g1[4:0],g0[10],g3[3:0],"
     "b1[3:0],b0[10],b3[1],b2[3:0],r2[3:0],b3[0],b3[2],r3[3:0],g2[4],b3[3]"},
    {10,
     true,
     5,
     11,
     {4, 4, 5},
     "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[3:0],r0[10],b2[4],g2[3:0],g1[3:0],g0[10],b3[0],"
     "g3[3:0],b1[4:0],b0[10],b2[3:0],r2[3:0],b3[1],b3[2],r3[3:0],b3[4],b3[3]"},
    {14,
     true,
     5,
     9,
     {5, 5, 5},
     "m[4:0],r0[8:0],b2[4],g0[8:0],g2[4],b0[8:0],b3[4],r1[4:0],g3[4],g2[3:0],g1[4:0],b3[0],"
     "g3[3:0],b1[4:0],b3[1],b2[3:0],r2[4:0],b3[2],r3[4:0],b3[3]"},
    {18,
     true,
     5,
     8,
     {6, 5, 5},
     "m[4:0],r0[7:0],g3[4],b2[4],g0[7:0],b3[2],g2[4],b0[7:0],b3[3],b3[4],r1[5:0],g2[3:0],"
     "g1[4:0],b3[0],g3[3:0],b1[4:0],b3[1],b2[3:0],r2[5:0],r3[5:0]"},
    {22,
     true,
     5,
     8,
     {5, 6, 5},
     "m[4:0],r0[7:0],b3[0],b2[4],g0[7:0],g2[5],g2[4],b0[7:0],g3[5],b3[4],r1[4:0],g3[4],"
     "g2[3:0],g1[5:0],g3[3:0],b1[4:0],b3[1],b2[3:0],r2[4:0],b3[2],r3[4:0],b3[3]"},
    {26,
     true,
     5,
     8,
     {5, 5, 6},
     "m[4:0],r0[7:0],b3[1],b2[4],g0[7:0],b2[5],g2[4],b0[7:0],b3[5],b3[4],r1[4:0],g3[4],"
     "g2[3:0],g1[4:0],b3[0],g3[3:0],b1[5:0],b2[3:0],r2[4:0],b3[2],r3[4:0],b3[3]"},
    {30,
     false,
     5,
     6,
     {6, 6, 6},
     "m[4:0],r0[5:0],g3[4],b3[0],b3[1],b2[4],g0[5:0],g2[5],b2[5],b3[2],g2[4],b0[5:0],g3[5],"
     "b3[3],b3[5],b3[4],r1[5:0],g2[3:0],g1[5:0],g3[3:0],b1[5:0],b2[3:0],r2[5:0],r3[5:0]"},
    {3, false, 0, 10, {10, 10, 10}, "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[9:0],g1[9:0],b1[9:0]"},
    {7,
     true,
     0,
     11,
     {9, 9, 9},
     "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[8:0],r0[10],g1[8:0],g0[10],b1[8:0],b0[10]"},
    {11,
     true,
     0,
     12,
     {8, 8, 8},
     "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[7:0],r0[10:11],g1[7:0],g0[10:11],b1[7:0],b0[10:11]"},
    {15,
     true,
     0,
     16,
     {4, 4, 4},
     "m[4:0],r0[9:0],g0[9:0],b0[9:0],r1[3:0],r0[10:15],g1[3:0],g0[10:15],b1[3:0],b0[10:15]"},
};

// Bits of the block from pos on that go, in order, to bits shift,
// shift + 1, ... of an end-point value (channel * 4 + end point), or, reversed,
// to shift, shift - 1, ...: a mode's layout is some twenty such runs.
struct Run {
    int pos = 0, count = 0, shift = 0, value = 0;
    bool reversed = false;
};

struct Layout {
    std::array<Run, 64> runs{};
    int count = 0;
    int headerBits = 0; // mode and end points, before the partition
};

// A layout such as "m[1:0],g2[4],r0[10:11]" as runs, worked out when the
// program is compiled. In "v[a:b]" the first bit read goes to bit b and the
// last to bit a; the mode bits ("m") are skipped.
constexpr Layout ParseLayout(const char* layout) {
    Layout out;
    int pos = 0;
    const char* p = layout;
    while (*p) {
        const char name = *p++;
        int value = -1;
        if (name != 'm') {
            const int channel = name == 'r' ? 0 : name == 'g' ? 1 : 2;
            value = channel * 4 + (*p++ - '0');
        }
        ++p; // '['
        int a = 0;
        while (*p >= '0' && *p <= '9')
            a = a * 10 + (*p++ - '0');
        int b = a;
        if (*p == ':') {
            ++p;
            b = 0;
            while (*p >= '0' && *p <= '9')
                b = b * 10 + (*p++ - '0');
        }
        ++p; // ']'
        if (*p == ',') ++p;
        const int count = (a >= b ? a - b : b - a) + 1;
        if (value >= 0) {
            Run* last = out.count ? &out.runs[size_t(out.count - 1)] : nullptr;
            // A field that carries on where the last one stopped joins it.
            if (a >= b && last && !last->reversed && last->value == value &&
                last->pos + last->count == pos && last->shift + last->count == b)
                last->count += count;
            else
                out.runs[size_t(out.count++)] = {pos, count, b, value, a < b};
        }
        pos += count;
    }
    out.headerBits = pos;
    return out;
}

// The block's 128 bits as one number (the compiler's 128-bit integers: a
// field is a shift and a mask, without a branch on which half it lies in).
using Bits128 = unsigned __int128;
inline Bits128 BlockValue(const uint8_t* block) {
    static_assert(std::endian::native == std::endian::little, "blocks are little-endian");
    Bits128 value;
    std::memcpy(&value, block, 16);
    return value;
}

inline int SignExtend(int value, int bits) {
    const int shift = 32 - bits;
    return int(uint32_t(value) << shift) >> shift;
}

inline int Unquantize(int x, int bits, bool isSigned) {
    if (!isSigned) {
        if (bits >= 15) return x;
        if (x == 0) return 0;
        if (x == (1 << bits) - 1) return 0xFFFF;
        return ((x << 15) + 0x4000) >> (bits - 1);
    }
    if (bits >= 16) return x;
    bool negative = false;
    if (x < 0) negative = true, x = -x;
    int unq;
    if (x == 0)
        unq = 0;
    else if (x >= (1 << (bits - 1)) - 1)
        unq = 0x7FFF;
    else
        unq = ((x << 15) + 0x4000) >> (bits - 1);
    return negative ? -unq : unq;
}

inline uint16_t FinishHalf(int value, bool isSigned) {
    if (!isSigned) return uint16_t((value * 31) >> 6);
    if (value < 0) return uint16_t(0x8000 | (((-value) * 31) >> 5));
    return uint16_t((value * 31) >> 5);
}

} // namespace

float HalfToFloat(uint16_t half) {
    const int sign = half >> 15;
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    float value;
    if (exponent == 0)
        value = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? NAN : INFINITY;
    else
        value = std::ldexp(float(mantissa | 0x400), exponent - 25);
    return sign ? -value : value;
}

namespace {

// A block as palettes of half triples, one per subset, and each pixel's
// subset and index into its palette.
struct Palettes {
    uint16_t rgb[2][16][3];
    uint8_t subset[16];
    uint8_t index[16];
    int subsets, entries;
};

template <int I> struct ModeLayout {
    static constexpr Layout layout = ParseLayout(kModeSpecs[I].layout);
};

// Run R of mode I's layout: its bits put in place in values.
template <int I, size_t R> inline void Place(Bits128 all, int* values) {
    constexpr Run run = ModeLayout<I>::layout.runs[R];
    const uint32_t field = uint32_t(all >> run.pos) & ((uint32_t(1) << run.count) - 1);
    if constexpr (!run.reversed) {
        values[run.value] |= int(field << run.shift);
    } else {
        for (int k = 0; k < run.count; ++k)
            values[run.value] |= int((field >> k) & 1) << (run.shift - k);
    }
}

// The palettes of a block of the mode kModeSpecs[I]: its layout known when
// compiled, each field a shift and a mask.
template <int I, bool isSigned> void DecodePalettesOf(const uint8_t* block, Palettes* out) {
    constexpr ModeSpec spec = kModeSpecs[I];
    constexpr const Layout& layout = ModeLayout<I>::layout;
    const Bits128 all = BlockValue(block);
    int values[12] = {}; // channel * 4 + end point
    [&]<size_t... R>(std::index_sequence<R...>) {
        (Place<I, R>(all, values), ...);
    }
    (std::make_index_sequence<size_t(layout.count)>());
    const int subsets = spec.partitionBits ? 2 : 1;
    int at = layout.headerBits;
    const int partition = int(uint32_t(all >> at) & ((uint32_t(1) << spec.partitionBits) - 1));
    at += spec.partitionBits;
    const int ends = subsets * 2;

    for (int c = 0; c < 3; ++c) {
        int* e = values + c * 4;
        if (isSigned) e[0] = SignExtend(e[0], spec.endpointBits);
        for (int k = 1; k < ends; ++k) {
            if (spec.transformed) {
                e[k] = SignExtend(e[k], spec.deltaBits[c]);
                e[k] = (e[0] + e[k]) & ((1 << spec.endpointBits) - 1);
                if (isSigned) e[k] = SignExtend(e[k], spec.endpointBits);
            } else if (isSigned) {
                e[k] = SignExtend(e[k], spec.endpointBits);
            }
        }
        for (int k = 0; k < ends; ++k)
            e[k] = Unquantize(e[k], spec.endpointBits, isSigned);
    }

    const int indexBits = subsets == 2 ? 3 : 4;
    const uint8_t* weights = subsets == 2 ? kWeights3 : kWeights4;
    out->subsets = subsets;
    out->entries = 1 << indexBits;
    for (int s = 0; s < subsets; ++s)
        for (int i = 0; i < out->entries; ++i) {
            const int w = weights[i];
            for (int c = 0; c < 3; ++c) {
                const int e0 = values[c * 4 + 2 * s], e1 = values[c * 4 + 2 * s + 1];
                out->rgb[s][i][c] = FinishHalf(((64 - w) * e0 + w * e1 + 32) >> 6, isSigned);
            }
        }
    // The indices fill the block's last bits: one bit fewer at each anchor.
    const int anchor = subsets == 2 ? kAnchor2[partition] : 0;
    const uint64_t indices = uint64_t(all >> at);
    for (int i = 0; i < 16; ++i) {
        // Where each index starts, worked out on its own rather than after
        // the one before it.
        const int start = i * indexBits - (i > 0) - (subsets == 2 && i > anchor);
        const int width = indexBits - (i == 0 || i == anchor);
        out->index[i] = uint8_t((indices >> start) & ((uint64_t(1) << width) - 1));
        out->subset[i] = subsets == 2 ? kPartitions2[partition][i] : 0;
    }
}

using PaletteDecoder = void (*)(const uint8_t*, Palettes*);

// The decoders by the mode's 5-bit number (2-bit numbers 0 and 1 are at 0
// and 1); null for the reserved numbers.
template <bool isSigned> constexpr std::array<PaletteDecoder, 32> Decoders() {
    std::array<PaletteDecoder, 32> table{};
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((table[size_t(kModeSpecs[I].number)] = DecodePalettesOf<int(I), isSigned>), ...);
    }
    (std::make_index_sequence<14>());
    return table;
}

// A block's palettes; false for a reserved mode (black).
bool DecodePalettes(const uint8_t* block, bool isSigned, Palettes* out) {
    static constexpr std::array<PaletteDecoder, 32> kUnsigned = Decoders<false>();
    static constexpr std::array<PaletteDecoder, 32> kSigned = Decoders<true>();
    const int low2 = block[0] & 3;
    const int number = low2 < 2 ? low2 : block[0] & 0x1F;
    const PaletteDecoder decode = (isSigned ? kSigned : kUnsigned)[size_t(number)];
    if (!decode) return false;
    decode(block, out);
    return true;
}

} // namespace

void DecodeBc6hHalf(const uint8_t* block, uint16_t* rgb, bool isSigned) {
    Palettes p;
    if (!DecodePalettes(block, isSigned, &p)) { // reserved: black
        std::memset(rgb, 0, 16 * 3 * sizeof(uint16_t));
        return;
    }
    for (int i = 0; i < 16; ++i)
        std::memcpy(rgb + 3 * i, p.rgb[p.subset[i]][p.index[i]], 3 * sizeof(uint16_t));
}

void DecodeBc6hFloat(const uint8_t* block, float* rgb, bool isSigned) {
    uint16_t halves[48];
    DecodeBc6hHalf(block, halves, isSigned);
    for (int i = 0; i < 48; ++i)
        rgb[i] = HalfToFloat(halves[i]);
}

void DecodeBc6hMapped(const uint8_t* block, uint8_t* rgba, bool isSigned,
                      const ToneMapper& mapper) {
    float rgb[48];
    DecodeBc6hFloat(block, rgb, isSigned);
    for (int i = 0; i < 16; ++i) {
        mapper.Map(rgb + 3 * i, rgba + 4 * i);
        rgba[4 * i + 3] = 255;
    }
}

void DecodeBc6h(const uint8_t* block, uint8_t* rgba, bool isSigned) {
    // Every half maps to one byte: clamped to 0..1 and scaled by 255, truncating.
    static const std::array<uint8_t, 65536> toByte = [] {
        std::array<uint8_t, 65536> table{};
        for (uint32_t h = 0; h < 65536; ++h) {
            const float f = HalfToFloat(uint16_t(h));
            // NaN fails both tests and lands at 0.
            table[h] = f > 0.0f ? (f >= 1.0f ? 255 : uint8_t(f * 255.0f)) : 0;
        }
        return table;
    }();
    Palettes p;
    uint32_t pixels[2][16] = {};
    if (DecodePalettes(block, isSigned, &p)) {
        for (int s = 0; s < p.subsets; ++s)
            for (int i = 0; i < p.entries; ++i)
                pixels[s][i] = uint32_t(toByte[p.rgb[s][i][0]]) |
                               uint32_t(toByte[p.rgb[s][i][1]]) << 8 |
                               uint32_t(toByte[p.rgb[s][i][2]]) << 16 | 0xFF000000u;
    } else { // reserved: black
        p.subsets = 1;
        std::memset(p.subset, 0, 16);
        std::memset(p.index, 0, 16);
        pixels[0][0] = 0xFF000000u;
    }
    static_assert(std::endian::native == std::endian::little, "pixels are R, G, B, A bytes");
    uint32_t out[16];
    for (int i = 0; i < 16; ++i)
        out[i] = pixels[p.subset[i]][p.index[i]];
    std::memcpy(rgba, out, 64);
}

} // namespace tarvix::dds
