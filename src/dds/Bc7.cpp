// BC7: eight modes of one to three subsets with 4- to 8-bit end points. Each
// mode has a decoder of its own, its field widths known when it is compiled,
// and each subset's colours are interpolated once into a palette that the
// pixels then pick from.

#include "dds/BlockDecoders.h"
#include "dds/BptcTables.h"

#include <cstring>

namespace tarvix::dds {
namespace {

struct Mode {
    int subsets, partitionBits, rotationBits, indexSelectionBits, colorBits, alphaBits;
    int endpointPBits, sharedPBits, indexBits, secondaryIndexBits;
};

constexpr Mode kModes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};

// The top bits of a value of n bits replicated into the low bits of a byte.
constexpr uint32_t Expand(uint32_t value, int bits) {
    value <<= 8 - bits;
    return (value | (value >> bits)) & 0xFF;
}

constexpr const uint8_t* Weights(int bits) {
    return bits == 2 ? kWeights2 : bits == 3 ? kWeights3 : kWeights4;
}

// Four channels of 8 bits, one in each 16-bit lane.
constexpr uint64_t Lanes(const uint32_t* channels) {
    return uint64_t(channels[0]) | uint64_t(channels[1]) << 16 | uint64_t(channels[2]) << 32 |
           uint64_t(channels[3]) << 48;
}

// ((64 - weight) * e0 + weight * e1 + 32) >> 6 in each lane (none carries
// into the next: 64 * 255 + 32 < 65536), packed into a pixel's four bytes.
constexpr uint32_t Interpolate(uint64_t e0, uint64_t e1, uint32_t weight) {
    uint64_t v =
        (((64 - weight) * e0 + weight * e1 + 0x0020002000200020u) >> 6) & 0x00FF00FF00FF00FFu;
    v |= v >> 8;
    return uint32_t((v & 0xFFFF) | ((v >> 16) & 0xFFFF0000u));
}

// Bytes c and 3 of a pixel (R, G, B, A from the lowest byte) swapped.
inline uint32_t SwapWithAlpha(uint32_t pixel, int c) {
    const int shift = 8 * c;
    const uint32_t a = pixel >> 24, v = (pixel >> shift) & 0xFF;
    pixel &= ~((0xFFu << shift) | 0xFF000000u);
    return pixel | (a << shift) | (v << 24);
}

// Indices of count bits each for the 16 pixels, one bit fewer at each
// anchor, from the lowest bit of bits upwards; the first pixel is an anchor.
template <int Bits>
inline void TakeIndices(uint64_t bits, int anchor1, int anchor2, uint8_t* index) {
    constexpr uint64_t mask = (uint64_t(1) << Bits) - 1;
    index[0] = uint8_t(bits & (mask >> 1));
    for (int i = 1; i < 16; ++i) {
        // Where each index starts, worked out on its own rather than after
        // the one before it. An anchor of 0 stands for none.
        const int start = i * Bits - 1 - (anchor1 && i > anchor1) - (anchor2 && i > anchor2);
        const int width = Bits - (i == anchor1 || i == anchor2);
        index[i] = uint8_t((bits >> start) & ((uint64_t(1) << width) - 1));
    }
}

// The 128 bits from bit position from on, as far as 64 of them.
inline uint64_t BitsFrom(uint64_t lo, uint64_t hi, int from) {
    if (from >= 64) return hi >> (from - 64);
    if (from == 0) return lo;
    return (lo >> from) | (hi << (64 - from));
}

template <int M> void DecodeMode(const uint8_t* block, uint8_t* rgba) {
    constexpr Mode m = kModes[M];
    constexpr bool hasPBit = m.endpointPBits || m.sharedPBits;
    constexpr int colorIndexCount = 1 << m.indexBits;
    BlockBits bits(block);
    bits.Take(M + 1);
    const int partition = int(bits.Take(m.partitionBits));
    const int rotation = int(bits.Take(m.rotationBits));
    const int indexSelection = int(bits.Take(m.indexSelectionBits));

    // endpoints[subset][end][channel]
    uint32_t endpoints[m.subsets][2][4];
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < m.subsets; ++s)
            for (int e = 0; e < 2; ++e)
                endpoints[s][e][c] = bits.Take(m.colorBits);
    for (int s = 0; s < m.subsets; ++s)
        for (int e = 0; e < 2; ++e)
            endpoints[s][e][3] = m.alphaBits ? bits.Take(m.alphaBits) : 0;
    uint32_t pbits[m.subsets][2] = {};
    if constexpr (m.endpointPBits != 0) {
        for (int s = 0; s < m.subsets; ++s)
            for (int e = 0; e < 2; ++e)
                pbits[s][e] = bits.Take(1);
    } else if constexpr (m.sharedPBits != 0) {
        for (int s = 0; s < m.subsets; ++s)
            pbits[s][0] = pbits[s][1] = bits.Take(1);
    }
    for (int s = 0; s < m.subsets; ++s)
        for (int e = 0; e < 2; ++e) {
            for (int c = 0; c < 3; ++c)
                endpoints[s][e][c] =
                    hasPBit ? Expand((endpoints[s][e][c] << 1) | pbits[s][e], m.colorBits + 1)
                            : Expand(endpoints[s][e][c], m.colorBits);
            if constexpr (m.alphaBits != 0)
                endpoints[s][e][3] =
                    hasPBit ? Expand((endpoints[s][e][3] << 1) | pbits[s][e], m.alphaBits + 1)
                            : Expand(endpoints[s][e][3], m.alphaBits);
            else
                endpoints[s][e][3] = 255;
        }

    const uint8_t* subsetOf = m.subsets == 2   ? kPartitions2[partition]
                              : m.subsets == 3 ? kPartitions3[partition]
                                               : nullptr;
    const int anchor1 = m.subsets == 2   ? kAnchor2[partition]
                        : m.subsets == 3 ? kAnchor3a[partition]
                                         : 0;
    const int anchor2 = m.subsets == 3 ? kAnchor3b[partition] : 0;
    uint64_t lo = 0, hi = 0;
    std::memcpy(&lo, block, 8);
    std::memcpy(&hi, block + 8, 8);
    const int at = bits.Position();
    uint32_t out[16];

    if constexpr (m.secondaryIndexBits == 0) {
        // Colour and alpha share the index: a palette of whole pixels.
        constexpr const uint8_t* w = Weights(m.indexBits);
        uint32_t palette[m.subsets][colorIndexCount];
        for (int s = 0; s < m.subsets; ++s) {
            const uint64_t e0 = Lanes(endpoints[s][0]), e1 = Lanes(endpoints[s][1]);
            for (int i = 0; i < colorIndexCount; ++i)
                palette[s][i] = Interpolate(e0, e1, w[i]);
        }
        uint8_t index[16];
        TakeIndices<m.indexBits>(BitsFrom(lo, hi, at), anchor1, anchor2, index);
        for (int i = 0; i < 16; ++i)
            out[i] = palette[subsetOf ? subsetOf[i] : 0][index[i]];
    } else {
        // One subset, colour and alpha by indices of their own (which the
        // selection bit may swap), then a channel swapped with alpha.
        constexpr int secondaryCount = 1 << m.secondaryIndexBits;
        uint8_t primary[16], secondary[16];
        TakeIndices<m.indexBits>(BitsFrom(lo, hi, at), 0, 0, primary);
        TakeIndices<m.secondaryIndexBits>(BitsFrom(lo, hi, at + 16 * m.indexBits - 1), 0, 0,
                                          secondary);
        const bool swap = m.indexSelectionBits && indexSelection;
        const uint8_t* colorIndex = swap ? secondary : primary;
        const uint8_t* alphaIndex = swap ? primary : secondary;
        const uint8_t* colorWeights = Weights(swap ? m.secondaryIndexBits : m.indexBits);
        const uint8_t* alphaWeights = Weights(swap ? m.indexBits : m.secondaryIndexBits);
        const int colors = swap ? secondaryCount : colorIndexCount;
        const int alphas = swap ? colorIndexCount : secondaryCount;
        uint32_t colorPalette[8], alphaPalette[8];
        const uint64_t e0 = Lanes(endpoints[0][0]), e1 = Lanes(endpoints[0][1]);
        for (int i = 0; i < colors; ++i) {
            const uint32_t pixel = Interpolate(e0, e1, colorWeights[i]) & 0xFFFFFFu;
            colorPalette[i] = rotation ? SwapWithAlpha(pixel, rotation - 1) : pixel;
        }
        for (int i = 0; i < alphas; ++i) {
            const uint32_t pixel = Interpolate(e0, e1, alphaWeights[i]) & 0xFF000000u;
            alphaPalette[i] = rotation ? SwapWithAlpha(pixel, rotation - 1) : pixel;
        }
        for (int i = 0; i < 16; ++i)
            out[i] = colorPalette[colorIndex[i]] | alphaPalette[alphaIndex[i]];
    }
    static_assert(sizeof out == 64);
    std::memcpy(rgba, out, 64);
}

using Decoder = void (*)(const uint8_t*, uint8_t*);
constexpr Decoder kDecoders[8] = {DecodeMode<0>, DecodeMode<1>, DecodeMode<2>, DecodeMode<3>,
                                  DecodeMode<4>, DecodeMode<5>, DecodeMode<6>, DecodeMode<7>};

} // namespace

void DecodeBc7(const uint8_t* block, uint8_t* rgba) {
    if (block[0] == 0) { // reserved: transparent black
        std::memset(rgba, 0, 64);
        return;
    }
    kDecoders[std::countr_zero(unsigned(block[0]))](block, rgba);
}

} // namespace tarvix::dds
