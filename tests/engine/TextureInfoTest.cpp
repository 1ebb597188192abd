// "--info"'s description read from a file and from the same bytes in memory
// (as its fuzzer reads them) are one description.

#include "engine/TextureInfo.h"

#include "DdsBuilder.h"
#include "TestSupport.h"
#include "fuzz/InfoFuzzBody.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

TEST(TextureInfo, MemoryAndFileGiveOneDescription) {
    QTemporaryDir dir;
    const QByteArray dxt5 = DdsDxt5(TestPicture(16, 8));
    // The last byte picks the fuzzer's choices: 0 asks for the defaults.
    for (const QByteArray& bytes :
         {dxt5 + QByteArray(1, '\0'), dxt5.left(140), QByteArray("DDS "), QByteArray("x")}) {
        SCOPED_TRACE(bytes.size());
        const QString path = dir.filePath("fuzz.dds");
        ASSERT_TRUE(WriteBytes(path, bytes));
        bool converts = false;
        Settings settings;
        ResetSettings(settings, true);
        QStringList fromFile = DescribeTexture(path, settings, &converts);
        fromFile[0] = "fuzz.dds";
        EXPECT_EQ(DescribeBytes(bytes), fromFile);
        EXPECT_EQ(converts, bytes.size() > 140);
    }
}

TEST(InfoFuzzFindings, StayFixed) {
    EXPECT_GT(
        ReplayFuzzInputs(QStringLiteral("engine"), [](const QByteArray& b) { DescribeBytes(b); }),
        0);
}
