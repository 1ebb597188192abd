// Thumbnails written from a level of their size without the image library
// against the image library's own.

#include "DdsBuilder.h"
#include "TestSupport.h"
#include "core/PluginApi.h"

#include <FreeImage.h>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvix::test;

namespace {

// The PNG's pixels as the image library reads them, and its depth.
QByteArray PixelsOf(const QString& path, int* bpp) {
    FIBITMAP* dib = FreeImage_Load(FIF_PNG, QFile::encodeName(path).constData());
    if (!dib) return {};
    *bpp = int(FreeImage_GetBPP(dib));
    QByteArray pixels;
    for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y)
        pixels.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, int(y))),
                      qsizetype(FreeImage_GetWidth(dib) * FreeImage_GetBPP(dib) / 8));
    FreeImage_Unload(dib);
    return pixels;
}

} // namespace

// Every texture of the conformance corpus that has a level of the size asked
// for (greyscale, opaque and alpha formats among them), and made-up files of
// odd shapes: the same depth and pixels either way.
TEST(Thumbnail, ALevelOfItsSizeGivesTheImageLibrarysPixels) {
    QTemporaryDir dir;
    QStringList inputs;
    const QDir corpus(CorpusFolder());
    for (const QString& name : corpus.entryList({"*.dds"}, QDir::Files))
        inputs << corpus.filePath(name);
    ASSERT_GE(inputs.size(), 20);
    for (const auto& [name, bytes] : {std::pair{"odd.dds", DdsDxt1(TestPicture(5, 3))},
                                      std::pair{"rgb.dds", DdsRgb24(TestPicture(67, 129))},
                                      std::pair{"wide.dds", DdsBgra32(TestPicture(1024, 7))}}) {
        ASSERT_TRUE(WriteBytes(dir.filePath(name), bytes));
        inputs << dir.filePath(name);
    }
    const tarvix::ThumbnailApi* quick = tarvix_thumbnail_api();
    const tarvix::ImageApi* library = tarvix_image_api();
    std::map<int, int> depths;
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        QString reasons[2];
        const bool written[2] = {
            quick->writeThumbnail(input, dir.filePath("quick.png"), 1024, &reasons[0]),
            library->writeThumbnail(input, dir.filePath("library.png"), 1024, &reasons[1])};
        ASSERT_EQ(written[0], written[1]) << reasons[0].toStdString();
        if (!written[0]) {
            EXPECT_EQ(reasons[0], reasons[1]);
            continue;
        }
        int bpp[2] = {};
        const QByteArray quickPixels = PixelsOf(dir.filePath("quick.png"), &bpp[0]);
        const QByteArray libraryPixels = PixelsOf(dir.filePath("library.png"), &bpp[1]);
        ASSERT_FALSE(quickPixels.isEmpty());
        EXPECT_EQ(bpp[0], bpp[1]);
        EXPECT_TRUE(quickPixels == libraryPixels);
        ++depths[bpp[0]];
    }
    // The corpus really holds every depth.
    EXPECT_GT(depths[8], 0);
    EXPECT_GT(depths[24], 0);
    EXPECT_GT(depths[32], 0);
}

// Pictures much wider or taller than the thumbnail's shrink factor: every
// output pixel is the average of the part of the picture it covers (here a
// ramp along each side, so a centred average is the middle of that part).
TEST(Thumbnail, ExtremeShapesAreAveragedNotBlank) {
    QTemporaryDir dir;
    const tarvix::ThumbnailApi* thumbnails = tarvix_thumbnail_api();
    for (const auto& [w, h] : {std::pair{32768, 1}, std::pair{1, 32768}, std::pair{32768, 132}}) {
        QImage ramp(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ramp.setPixel(
                    x, y, qRgb(255 * x / std::max(1, w - 1), 255 * y / std::max(1, h - 1), 128));
        const QString input = dir.filePath(QStringLiteral("ramp_%1x%2.dds").arg(w).arg(h));
        ASSERT_TRUE(WriteBytes(input, DdsRgb24(ramp)));
        for (int size : {16, 64, 256}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 at %3").arg(w).arg(h).arg(size).toStdString());
            const QString output = dir.filePath("t.png");
            QString reason;
            ASSERT_TRUE(thumbnails->writeThumbnail(input, output, size, &reason))
                << reason.toStdString();
            const QImage thumb(output);
            const double scale = std::min(double(size) / w, double(size) / h);
            ASSERT_EQ(thumb.width(), std::max(1, int(std::lround(w * scale))));
            ASSERT_EQ(thumb.height(), std::max(1, int(std::lround(h * scale))));
            int worst = 0;
            for (int y = 0; y < thumb.height(); ++y)
                for (int x = 0; x < thumb.width(); ++x) {
                    // The middle of the part of the picture this pixel covers.
                    const double cx = (x + 0.5) * w / thumb.width() - 0.5;
                    const double cy = (y + 0.5) * h / thumb.height() - 0.5;
                    const int red = int(std::lround(255 * cx / std::max(1, w - 1)));
                    const int green = int(std::lround(255 * cy / std::max(1, h - 1)));
                    const QRgb got = thumb.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(got) - red),
                                      std::abs(qGreen(got) - green), std::abs(qBlue(got) - 128)});
                }
            EXPECT_LE(worst, 4);
        }
    }
}
