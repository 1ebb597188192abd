// What the program offers follows from its two format lists and the tables:
// the offered formats must be ones the image library reads and writes at the
// depths the tables give, and a format the tables lack is an empty entry that
// asks for nothing.

#include "core/FormatRegistry.h"

#include "core/AppInfo.h"
#include "request/InputSelection.h"
#include "request/OutputDepth.h"
#include "settings/Vocabulary.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

using namespace tarvix;

TEST(FormatRegistry, TheOfferedOutputIsOneTheLibraryWritesAtItsListedDepths) {
    ASSERT_FALSE(OutputExtensions().isEmpty());
    for (const QString& ext : OutputExtensions()) {
        SCOPED_TRACE(ext.toStdString());
        const OutputFormatEntry& entry = OutputFormat(ext);
        const auto format = static_cast<FREE_IMAGE_FORMAT>(entry.formatCode);
        EXPECT_EQ(entry.extension, ext);
        EXPECT_FALSE(entry.description.isEmpty());
        EXPECT_TRUE(FreeImage_FIFSupportsWriting(format));
        EXPECT_TRUE(FreeImage_IsPluginEnabled(format));
        // The library names the same format for a file of that extension.
        EXPECT_EQ(FreeImage_GetFIFFromFilename(qPrintable("x." + ext)), format);
        const QStringList depths = entry.bppList.split(',', Qt::SkipEmptyParts);
        ASSERT_FALSE(depths.isEmpty());
        for (const QString& depth : depths) {
            EXPECT_TRUE(IsBppAllowed(ext, depth.toInt())) << depth.toStdString();
            EXPECT_TRUE(FreeImage_FIFSupportsExportBPP(format, depth.toInt()))
                << depth.toStdString();
        }
        // The automatic depth is always one of them.
        for (int source : {1, 8, 16, 24, 32, 48, 96})
            EXPECT_TRUE(depths.contains(QString::number(AutoDepth(ext, source)))) << source;
    }
}

TEST(FormatRegistry, TheAcceptedInputIsDdsInAnyLetterCase) {
    EXPECT_EQ(BuildAcceptedExtensions(), QStringList{"dds"});
    // The dialogs name it by its description.
    EXPECT_FALSE(InputFormat("dds").description.isEmpty());
    // Callers lower-case first: the tables themselves are keyed in lower case.
    EXPECT_TRUE(InputFormat("DDS").canonical.isEmpty());
}

TEST(FormatRegistry, AFormatTheTablesLackIsAnEmptyEntryThatAsksForNothing) {
    for (const char* ext : {"pcx", "JPG", "", "zzz"}) {
        SCOPED_TRACE(ext);
        const OutputFormatEntry& entry = OutputFormat(QString::fromLatin1(ext));
        EXPECT_EQ(entry.formatCode, 0);
        EXPECT_TRUE(entry.bppList.isEmpty());
        EXPECT_EQ(AutoDepth(QString::fromLatin1(ext), 24), 0);
    }
    // Aliases of a format share its canonical name (the picture chooser's
    // filter lists them under one description).
    for (const char* alias : {"jpeg", "jpe", "jif"})
        EXPECT_EQ(InputFormat(QString::fromLatin1(alias)).canonical, "jpg");
}
