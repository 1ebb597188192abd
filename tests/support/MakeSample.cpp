// Writes the sample texture shipped in samples/: a 256 x 256 DXT5 picture drawn
// by the project itself; with --artists, the textures README's recipes for
// artists work on: a skybox cube, a high-range sky and a packed texture.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using namespace tarvix::test;

QRgb SkyFace(int, int face, int) {
    static const QRgb faces[6] = {qRgb(200, 60, 40), qRgb(40, 160, 60),  qRgb(90, 150, 230),
                                  qRgb(110, 80, 40), qRgb(220, 200, 90), qRgb(60, 60, 120)};
    return faces[face];
}

void Put(QByteArray& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// A half float of a non-negative value, rounded to the nearest.
uint16_t Half(float v) {
    if (v < 6.1e-5f) return 0;
    int e = 0;
    const float m = std::frexp(v, &e);
    return uint16_t((e - 1 + 15) << 10 | int(std::lround((m * 2 - 1) * 1024)) % 1024);
}

// A sky from deep blue at the top to a pale horizon, and a sun fifty times
// brighter than white: linear R16G16B16A16_FLOAT.
QByteArray HighRangeSky(int w, int h) {
    QByteArray file = Dx10File(uint32_t(w), uint32_t(h), 10, {});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = float(y) / float(h - 1);
            float r = 0.1f + 0.7f * t, g = 0.2f + 0.6f * t, b = 0.6f + 0.3f * t;
            const float dx = float(x - w * 3 / 4), dy = float(y - h / 3);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < float(h) / 10)
                r = g = b = 50.0f;
            else if (d < float(h) / 4) {
                const float glow = 4.0f * (1.0f - d / (float(h) / 4));
                r += glow, g += glow * 0.8f, b += glow * 0.5f;
            }
            for (float v : {r, g, b, 1.0f})
                Put(file, Half(v), 2);
        }
    return file;
}

// Occlusion, roughness and metalness in red, green and blue, a mask in alpha:
// 32-bit BGRA.
QByteArray PackedTexture(int side) {
    QByteArray file = DdsHeader(uint32_t(side), uint32_t(side), Bgra32Format());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int occlusion = 255 - ((x / 8 + y / 8) % 2) * 90;
            const int roughness = 255 * x / (side - 1);
            const int metal = y < side / 2 ? 255 : 0;
            const int mask =
                (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 9
                    ? 255
                    : 0;
            for (int v : {metal, roughness, occlusion, mask})
                file += char(v);
        }
    return file;
}

bool Write(const QString& path, const QByteArray& bytes) {
    if (WriteBytes(path, bytes)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--artists") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(folder);
        return Write(folder + "/sky.dds", DdsSolidSurfaces(32, 32, 1, 1, true, SkyFace)) &&
                       Write(folder + "/sky_hdr.dds", HighRangeSky(128, 64)) &&
                       Write(folder + "/packed.dds", PackedTexture(64))
                   ? 0
                   : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.dds | --artists FOLDER\n", argv[0]);
        return 2;
    }
    const QImage picture = TestPicture(256, 256);
    return Write(QString::fromLocal8Bit(argv[1]), DdsDxt5(picture)) ? 0 : 1;
}
