// Writes the benchmark corpus: DXT1 and DXT5 at 256, 1024, 2048, 4096 and 8192
// pixels square, uncompressed RGBA at 2048, BC7 at 2048 and 4096 (the blocks of
// the conformance corpus's BC7 file, tiled), and "pack/": a texture folder of 200
// 1024² DXT5 files in 10 subfolders, each name used once; and "small/": 1,000
// textures of 256² (DXT1, DXT5 and BC7 in turn) in 10 subfolders, as game folders
// of icons and decals are; and "thumb/": a 4096² DXT5 with its full mip chain
// beside the same picture without one, for the thumbnail mode; and "many/":
// 300 textures of 2048² (links to one file) for runs of many jobs; and
// "rerun/": 2,000 textures of 256² for re-runs that keep what is up to date; and
// "surfaces/": a 2048² DXT1 cube with its full mip chain, and a 2048² sky of
// half floats, for every surface and the tone curves.
//
//   tarvix_bench_corpus FOLDER [conformance-corpus-folder] [surfaces]
//
// With "surfaces" only that folder is written.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace tarvix::test;

namespace {

QByteArray Bc7(int size, const QByteArray& source) {
    DdsPixelFormat pf;
    pf.flags = 0x4;
    pf.fourCC = FourCC('D', 'X', '1', '0');
    const qsizetype count = qsizetype(size / 4) * (size / 4);
    QByteArray blocks;
    blocks.reserve(count * 16);
    // The source is 64 x 64 blocks; tile it as a picture, not as a stream.
    const int sourceBlocks = 64;
    for (int by = 0; by < size / 4; ++by)
        for (int bx = 0; bx < size / 4; ++bx)
            blocks += source.mid(((by % sourceBlocks) * sourceBlocks + bx % sourceBlocks) * 16, 16);
    return DdsHeader(uint32_t(size), uint32_t(size), pf) + Dx10Header(98) + blocks;
}

void Put16(QByteArray& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

// A half float of a non-negative value.
uint16_t Half(float v) {
    if (v < 6.1e-5f) return 0;
    int e = 0;
    const float m = std::frexp(v, &e);
    return uint16_t((e - 1 + 15) << 10 | int(std::lround((m * 2 - 1) * 1024)) % 1024);
}

// Six faces of 2048² in DXT1, each with its twelve levels, faces told apart.
QByteArray CubeWithChain() {
    QByteArray file;
    for (int face = 0; face < 6; ++face) {
        QImage level = TestPicture(2048 + 97 * face, 2048).copy(97 * face, 0, 2048, 2048);
        QByteArray chain = DdsDxt1(level);
        if (face == 0) file = chain.left(128);
        file += chain.mid(128);
        while (level.width() > 1) {
            level = level.scaled(level.width() / 2, level.height() / 2, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
            file += DdsDxt1(level).mid(128);
        }
    }
    auto set = [&](int offset, uint32_t bits) {
        for (int i = 0; i < 4; ++i)
            file[offset + i] = char(uint8_t(file[offset + i]) | ((bits >> (8 * i)) & 0xFF));
    };
    set(8, 0x20000);    // flags: a mip count
    set(28, 12);        // twelve levels
    set(108, 0x400008); // caps: complex, mipmapped
    set(112, 0xFE00);   // caps2: a cube with six faces
    return file;
}

// A sky of half floats: a gradient, a glow and a sun fifty times white.
QByteArray HighRangeSky(int side) {
    QByteArray file = Dx10File(uint32_t(side), uint32_t(side), 10, {});
    file.reserve(file.size() + qsizetype(side) * side * 8);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float t = float(y) / float(side - 1);
            float r = 0.1f + 0.7f * t, g = 0.2f + 0.6f * t, b = 0.6f + 0.3f * t;
            const float dx = float(x - side * 3 / 4), dy = float(y - side / 3);
            const float d = std::sqrt(dx * dx + dy * dy) / float(side);
            if (d < 0.05f)
                r = g = b = 50.0f;
            else if (d < 0.2f)
                r += 4 * (0.2f - d), g += 3 * (0.2f - d), b += 2 * (0.2f - d);
            for (float v : {r, g, b, 1.0f})
                Put16(file, Half(v));
        }
    return file;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [conformance-corpus-folder]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString corpus = argc > 2 ? QString::fromLocal8Bit(argv[2]) : CorpusFolder();
    QDir().mkpath(folder);
    auto write = [&](const QString& name, const QByteArray& bytes) {
        if (!WriteBytes(folder + "/" + name, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(name));
    };
    QDir().mkpath(folder + "/surfaces");
    write("surfaces/cube_2048_mips.dds", CubeWithChain());
    write("surfaces/hdr_2048.dds", HighRangeSky(2048));
    if (argc > 3 && QByteArray(argv[3]) == "surfaces") return 0;
    for (int size : {256, 1024, 2048, 4096, 8192}) {
        const QImage picture = TestPicture(size, size);
        write(QStringLiteral("dxt1_%1.dds").arg(size), DdsDxt1(picture));
        write(QStringLiteral("dxt5_%1.dds").arg(size), DdsDxt5(picture));
        if (size == 2048) write(QStringLiteral("rgba_%1.dds").arg(size), DdsBgra32(picture));
    }
    {
        // Each level scaled from the one above, as texture tools make them.
        QImage level = TestPicture(4096, 4096);
        QByteArray chain = DdsDxt5(level);
        int levels = 1;
        while (level.width() > 1) {
            level = level.scaled(level.width() / 2, level.height() / 2, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
            chain += DdsDxt5(level).mid(128);
            ++levels;
        }
        chain[28] = char(levels);
        QDir().mkpath(folder + "/thumb");
        write("thumb/dxt5_4096_mips.dds", chain);
        write("thumb/dxt5_4096.dds", DdsDxt5(TestPicture(4096, 4096)));
    }
    // 300 textures of 2048² for runs of many jobs: hard links to one file, so
    // the folder costs one file's room on the disk.
    QDir().mkpath(folder + "/many");
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("many/t%1.dds").arg(i, 3, 10, QLatin1Char('0'));
        QFile::remove(folder + "/" + name);
        if (::link(QFile::encodeName(folder + "/dxt1_2048.dds").constData(),
                   QFile::encodeName(folder + "/" + name).constData()) != 0) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(name));
            return 1;
        }
    }
    // 2,000 textures of 256² in 20 subfolders for re-runs: links to one file.
    QDir().mkpath(folder + "/rerun-source");
    write("rerun-source/t.dds", DdsDxt1(TestPicture(256, 256)));
    for (int i = 0; i < 2000; ++i) {
        const QString name =
            QStringLiteral("rerun/set%1/t%2.dds").arg(i % 20).arg(i, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder + QStringLiteral("/rerun/set%1").arg(i % 20));
        QFile::remove(folder + "/" + name);
        if (::link(QFile::encodeName(folder + "/rerun-source/t.dds").constData(),
                   QFile::encodeName(folder + "/" + name).constData()) != 0) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(name));
            return 1;
        }
    }
    // Eight different pictures (the same picture shifted), cycled: enough variety
    // for the encoder, without encoding 200 textures.
    QByteArray pack[8];
    for (int k = 0; k < 8; ++k) {
        const QImage picture = TestPicture(1024 + 37 * k, 1024).copy(37 * k, 0, 1024, 1024);
        pack[k] = DdsDxt5(picture);
    }
    for (int i = 0; i < 200; ++i) {
        QDir().mkpath(folder + QStringLiteral("/pack/set%1").arg(i % 10));
        write(
            QStringLiteral("pack/set%1/texture%2.dds").arg(i % 10).arg(i, 3, 10, QLatin1Char('0')),
            pack[i % 8]);
    }
    QByteArray bc7 =
        corpus.isEmpty()
            ? QByteArray()
            : ReadBytes(corpus + "/bc7-argb-8bpp_MipMaps-1.dds").mid(148, 64 * 64 * 16);
    if (bc7.size() != 64 * 64 * 16) {
        std::fprintf(stderr, "no BC7 source in the conformance corpus; BC7 files skipped\n");
        return 0;
    }
    write("bc7_2048.dds", Bc7(2048, bc7));
    write("bc7_4096.dds", Bc7(4096, bc7));
    QByteArray small[3][4];
    for (int k = 0; k < 4; ++k) {
        const QImage picture = TestPicture(256 + 19 * k, 256).copy(19 * k, 0, 256, 256);
        small[0][k] = DdsDxt1(picture);
        small[1][k] = DdsDxt5(picture);
        small[2][k] = Bc7(256, bc7.mid(0) /* the source's 64 x 64 blocks are 256² */);
    }
    for (int i = 0; i < 1000; ++i) {
        QDir().mkpath(folder + QStringLiteral("/small/set%1").arg(i % 10));
        write(QStringLiteral("small/set%1/icon%2.dds").arg(i % 10).arg(i, 4, 10, QLatin1Char('0')),
              small[i % 3][(i / 3) % 4]);
    }
    return 0;
}
