// The shared conformance corpus: every decode entry matches its expected picture
// within one level per channel; every reject entry is refused quickly.

#include "TestSupport.h"
#include "dds/DdsReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <map>

using namespace tarvix;

namespace {

// One row of MANIFEST.csv: the file to decode, the picture it must match, a verdict of "decode" or
// "reject", a compare mode where "none" skips the pixel check, and the expected width and height.
struct Entry {
    QString file, expected, verdict, compare;
    int width = 0, height = 0;
};

// Reads every manifest row under the corpus folder. With no corpus folder it returns an empty
// list, and each test takes an empty list as a missing corpus and skips.
QList<Entry> Manifest() {
    QList<Entry> entries;
    const QString folder = test::CorpusFolder();
    if (folder.isEmpty()) return entries;
    const QStringList lines = QString::fromUtf8(test::ReadBytes(folder + "/MANIFEST.csv"))
                                  .split('\n', Qt::SkipEmptyParts);
    // Starts at 1 to skip the header row. The columns run file, expected, verdict, width, height,
    // compare, so the braces below move column five ahead of three and four to match Entry's field
    // order.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].trimmed().split(',');
        // Rows with fewer than six fields are dropped, so f[5] is never read past the end.
        if (f.size() < 6) continue;
        entries.append({f[0], f[1], f[2], f[5], f[3].toInt(), f[4].toInt()});
    }
    return entries;
}

// Returns the pixel at (x, y), counted from the top row, as a QRgb. FreeImage stores scanlines
// bottom-up, so row y is scanline h - 1 - y. An 8-bit bitmap is read as grey, a 24-bit one as
// opaque colour, and any other depth as four bytes with alpha.
QRgb PixelOf(FIBITMAP* dib, int x, int y) {
    const int h = int(FreeImage_GetHeight(dib));
    const BYTE* line = FreeImage_GetScanLine(dib, h - 1 - y);
    switch (FreeImage_GetBPP(dib)) {
    case 8:
        return qRgb(line[x], line[x], line[x]);
    case 24:
        return qRgb(line[3 * x + FI_RGBA_RED], line[3 * x + FI_RGBA_GREEN],
                    line[3 * x + FI_RGBA_BLUE]);
    default:
        return qRgba(line[4 * x + FI_RGBA_RED], line[4 * x + FI_RGBA_GREEN],
                     line[4 * x + FI_RGBA_BLUE], line[4 * x + FI_RGBA_ALPHA]);
    }
}

} // namespace

TEST(Corpus, DecodesMatchTheirExpectedPictures) {
    const QList<Entry> entries = Manifest();
    if (entries.isEmpty()) GTEST_SKIP() << "no conformance corpus in this checkout";
    const QString folder = test::CorpusFolder();
    int checked = 0;
    for (const Entry& e : entries) {
        if (e.verdict != "decode") continue;
        SCOPED_TRACE(e.file.toStdString());
        QString error;
        FIBITMAP* dib = dds::LoadFile(folder + "/" + e.file, &error);
        ASSERT_NE(dib, nullptr) << error.toStdString();
        EXPECT_EQ(int(FreeImage_GetWidth(dib)), e.width);
        EXPECT_EQ(int(FreeImage_GetHeight(dib)), e.height);
        if (e.compare != "none") {
            const QImage expected =
                QImage(folder + "/" + e.expected).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(expected.isNull()) << e.expected.toStdString();
            ASSERT_EQ(expected.size(), QSize(e.width, e.height));
            // worst is the largest difference in R, G or B over all pixels; alpha is not compared.
            // badX and badY keep where it occurred for the failure message, and mismatches counts
            // pixels that differ at all.
            int worst = 0, badX = 0, badY = 0, mismatches = 0;
            for (int y = 0; y < e.height; ++y)
                for (int x = 0; x < e.width; ++x) {
                    const QRgb got = PixelOf(dib, x, y), want = expected.pixel(x, y);
                    const int d = std::max({std::abs(qRed(got) - qRed(want)),
                                            std::abs(qGreen(got) - qGreen(want)),
                                            std::abs(qBlue(got) - qBlue(want))});
                    mismatches += d > 0;
                    // The test is strictly greater, so among pixels that tie, the first in row
                    // order is reported.
                    if (d > worst) worst = d, badX = x, badY = y;
                }
            if (getenv("CORPUS_VERBOSE"))
                printf("%s worst %d (%d pixels)\n", qPrintable(e.file), worst, mismatches);
            EXPECT_LE(worst, 1) << "at " << badX << "," << badY << ": got " << std::hex
                                << PixelOf(dib, badX, badY) << " want "
                                << expected.pixel(badX, badY);
        }
        FreeImage_Unload(dib);
        ++checked;
    }
    // A floor on decode rows: a manifest that lost some of them fails here even when every
    // remaining row passed.
    EXPECT_GE(checked, 24);
}

// What a JPEG is made from: the colours without alpha, which the reader skips
// decoding. They must be exactly the colours of the decode that keeps alpha.
TEST(Corpus, OpaqueDecodesKeepEveryColour) {
    const QList<Entry> entries = Manifest();
    if (entries.isEmpty()) GTEST_SKIP() << "no conformance corpus in this checkout";
    const QString folder = test::CorpusFolder();
    // Counts the opaque bitmaps by bit depth. operator[] inserts zero for a depth never seen, so
    // the check at the end works even when no 24-bit bitmap came back.
    std::map<int, int> opaqueDepths;
    for (const Entry& e : entries) {
        if (e.verdict != "decode") continue;
        SCOPED_TRACE(e.file.toStdString());
        QString error;
        dds::Options opaque;
        opaque.opaque = true;
        FIBITMAP* full = dds::LoadFile(folder + "/" + e.file, &error);
        FIBITMAP* colours = dds::LoadFile(folder + "/" + e.file, &error, opaque);
        ASSERT_TRUE(full && colours) << error.toStdString();
        ++opaqueDepths[int(FreeImage_GetBPP(colours))];
        int differing = 0;
        // Masking with 0xFFFFFF drops the alpha byte, so a 32-bit full decode and a 24-bit or
        // 8-bit opaque decode are compared on colour alone.
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x)
                differing +=
                    (PixelOf(full, x, y) & 0xFFFFFF) != (PixelOf(colours, x, y) & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
        FreeImage_Unload(full);
        FreeImage_Unload(colours);
    }
    // At least one entry's opaque decode must come back as a 24-bit bitmap.
    EXPECT_GT(opaqueDepths[24], 0);
}

TEST(Corpus, RejectsAreRefusedQuicklyWithAReason) {
    const QList<Entry> entries = Manifest();
    if (entries.isEmpty()) GTEST_SKIP() << "no conformance corpus in this checkout";
    int checked = 0;
    for (const Entry& e : entries) {
        if (e.verdict != "reject") continue;
        SCOPED_TRACE(e.file.toStdString());
        // The timer covers this entry's load alone. Each reject must return null with a non-empty
        // reason in under 1000 ms.
        QElapsedTimer timer;
        timer.start();
        QString error;
        FIBITMAP* dib = dds::LoadFile(test::CorpusFolder() + "/" + e.file, &error);
        EXPECT_EQ(dib, nullptr);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_LT(timer.elapsed(), 1000);
        if (dib) FreeImage_Unload(dib);
        ++checked;
    }
    // The count must be exactly seven, so adding or losing a reject row fails here.
    EXPECT_EQ(checked, 7);
}
