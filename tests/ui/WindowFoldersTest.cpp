// Folders and several files converted from the window, and the preview of what
// a conversion would write.

#include "request/ConversionRequest.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWindow.h"

#include "DdsBuilder.h"
#include "GuiSupport.h"
#include "TestSupport.h"
#include "core/StringTable.h"
#include "settings/Vocabulary.h"

#include <FreeImage.h>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <cstring>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

class WindowFoldersTest : public WindowTest {
protected:
    // URLs the window asked to open on the desktop, recorded instead of opened.
    QList<QUrl> opened;

    void Prepare() override {
        // The window's openUrl is replaced by a recorder that reports success.
        window->openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
    }
    // Walks subfolders too; keys are paths relative to the folder, such as
    // "walls/brick-00002.jpg", and the values are file bytes, so two trees compare by names and
    // contents.
    static QMap<QString, QByteArray> Outputs(const QString& folder) {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
        }
        return files;
    }
};

// Decodes the JPEG with FreeImage as a second decoder to check against; a null image means it
// could not be loaded.
QImage DecodeWithImageLibrary(const QString& path) {
    FIBITMAP* image = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0);
    if (!image) return QImage();
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(image);
    FreeImage_Unload(image);
    const int w = int(FreeImage_GetWidth(rgba)), h = int(FreeImage_GetHeight(rgba));
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.scanLine(y), FreeImage_GetScanLine(rgba, h - 1 - y), size_t(w) * 4);
    FreeImage_Unload(rgba);
    return out;
}

} // namespace

TEST_F(WindowFoldersTest, ADroppedFolderConvertsWhatTheCommandLineConverts) {
    const QString in = dir.path() + "/in";
    Put("in/top.dds", DdsDxt1(TestPicture(32, 16)));
    // The upper-case extension is converted too, as the expected outputs show.
    Put("in/walls/brick.DDS", DdsDxt1(TestPicture(24, 8)));
    Put("in/walls/old/moss.dds", DdsDxt1(TestPicture(8, 12)));
    // The DDS signature followed by 60 filler bytes: it counts as an input but fails to convert.
    Put("in/walls/broken.dds", QByteArray("DDS ") + QByteArray(60, '\x7f'));
    // Not a .dds file, so it is not counted among the four inputs.
    Put("in/readme.txt", "not a texture");
    settings.filenameMask = "%filename%-%n%.%ext%"; // the counter skips the broken file
    SetOutput(dir.path() + "/window");

    // A dropped folder fills the field with its path and a trailing slash.
    DropOnto(window->inputFileField(), {QUrl::fromLocalFile(in)});
    EXPECT_EQ(window->inputFileField()->text(), in + "/");
    ProgressWatch watch;
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(watch.title, "Conversion complete (4/4)");
    EXPECT_EQ(watch.label, "Files converted: 3 of 4");
    EXPECT_EQ(watch.failure, "Not converted: 1 (see Details)");
    ASSERT_EQ(watch.failures.size(), 1);
    EXPECT_TRUE(watch.failures[0].startsWith(in + "/walls/broken.dds: "))
        << watch.failures[0].toStdString();

    // The same tree is converted by the command line with the same mask into another folder.
    Sandbox box;
    QDir().mkpath(dir.path() + "/cli");
    const ProcessResult cli = box.Run(
        {"-q", "-i", in, "-o", dir.path() + "/cli", "--filename-mask=%filename%-%n%.%ext%"});
    // The broken file's reason is the one the command line gives.
    EXPECT_TRUE(cli.err.contains("Error: " + watch.failures[0] + "\n")) << cli.err.toStdString();
    const QMap<QString, QByteArray> fromWindow = Outputs(dir.path() + "/window");
    // Numbers 1 to 3 go to the good files only, and the broken file yields no output.
    EXPECT_EQ(fromWindow.keys(),
              (QStringList{"top-00001.jpg", "walls/brick-00002.jpg", "walls/old/moss-00003.jpg"}));
    // Window and command line must write the same names with byte-identical contents.
    EXPECT_TRUE(fromWindow == Outputs(dir.path() + "/cli"));
}

TEST_F(WindowFoldersTest, DetailsListTheFailuresAndTheFolderOpensOnTheDesktop) {
    const QString good = Put("a/good.dds", DdsDxt1(TestPicture(16, 16)));
    const QString bad = Put("b/bad.dds", "DDS not really");
    QDir().mkpath(dir.path() + "/empty");
    SetOutput(dir.path() + "/out");
    // Dropped on the format list, yet all three become inputs; the empty folder adds nothing, so
    // two files are counted.
    DropOnto(window->outputFormatList(), {QUrl::fromLocalFile(good), QUrl::fromLocalFile(bad),
                                          QUrl::fromLocalFile(dir.path() + "/empty")});
    EXPECT_EQ(window->inputFileField()->text(), good + " and 2 more");
    ProgressWatch watch;
    QStringList listed;
    // Runs when the progress window opens; a failed assertion inside only leaves this function.
    watch.onOpen = [&](ProgressWindow* w) {
        // Once ended: Details lists each failed file; Open Output Folder hands
        // the folder to the desktop.
        ASSERT_TRUE(WaitUntil([&] { return w->Finished(); }));
        EXPECT_TRUE(w->detailsButton()->isVisible());
        w->detailsButton()->click();
        auto* list = w->findChild<QPlainTextEdit*>("FailedFilesList");
        ASSERT_TRUE(list);
        listed = list->toPlainText().split('\n');
        // The details window is closed before Open Output Folder is clicked.
        list->window()->close();
        w->openFolderButton()->click();
    };
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(watch.label, "Files converted: 1 of 2");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed[0].startsWith(bad + ": "));
    // The output folder, with a trailing slash, is the only URL handed on.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(dir.path() + "/out/")});
    EXPECT_TRUE(QFile::exists(dir.path() + "/out/good.jpg"));
}

TEST_F(WindowFoldersTest, EmptyFoldersSayNoInputs) {
    // A folder holding only an empty subfolder has no inputs at all.
    QDir().mkpath(dir.path() + "/nothing/deeper");
    SetOutput(dir.path() + "/out");
    window->inputFileField()->setText(dir.path() + "/nothing");
    MessageBoxCloser closer;
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(closer.seen.text, GetText("Msg", "Empty input files"));
}

TEST_F(WindowFoldersTest, PreviewShowsTheDecodedFileAConversionWrites) {
    const QString input = Put("tex/pic.dds", DdsDxt1(TestPicture(96, 64)));
    SetOutput(dir.path() + "/out");
    window->AcceptInputFile(input);
    struct Case {
        const char* name;
        std::function<void(Settings&)> set;
        QSize size;
    };
    const Case cases[] = {
        {"default", [](Settings&) {}, QSize(96, 64)},
        {"steps",
         [](Settings& s) {
             s.doImageResize = 1;
             // 50 percent of 96x64 gives the 48x32 expected below.
             s.imageWidth = s.imageHeight = 50;
             s.imageWidthUnit = s.imageHeightUnit = 1; // percent
             s.doFrame = 1;
             s.jpgQuality = 40;
         },
         QSize(48, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings(settings, false);
        c.set(settings);
        // Preferences closed with OK: the open preview follows.
        if (!window->previewWindow())
            window->Dispatch(kCommandPreview);
        else
            window->ApplyPreferences(-1);
        WaitForPreview();
        const QImage shown = window->previewWindow()->Picture();
        ASSERT_EQ(shown.size(), c.size);
        EXPECT_TRUE(window->previewWindow()->infoLabel()->text().startsWith(
            QString("%1 x %2 pixels").arg(c.size.width()).arg(c.size.height())));
        // Comparing the output tree before any conversion shows the preview wrote nothing.
        ASSERT_TRUE(Outputs(dir.path() + "/out").isEmpty()) << "the preview wrote a file";

        ProgressWatch watch;
        window->Dispatch(kCommandConvert);
        const QString written = dir.path() + "/out/pic.jpg";
        // The preview's encoded bytes must equal the file the conversion writes, and its picture
        // must equal FreeImage's decoding of that file.
        EXPECT_EQ(window->previewWindow()->Result().encoded, ReadBytes(written));
        EXPECT_TRUE(shown == DecodeWithImageLibrary(written));
        // Removed so that the next case starts with an empty output folder.
        QFile::remove(written);
    }
    // A file that would fail shows why instead of a picture.
    const QString broken = Put("tex/broken.dds", "DDS broken");
    window->AcceptInputFile(broken);
    WaitForPreview();
    EXPECT_TRUE(window->previewWindow()->Picture().isNull());
    EXPECT_FALSE(window->previewWindow()->Result().failure.isEmpty());
    EXPECT_EQ(window->previewWindow()->pictureLabel()->text(),
              window->previewWindow()->Result().failure);
}

// "Existing Output" from the Preferences: kept outputs are counted apart in the
// outcome, never as failures, and left as they were.
TEST_F(WindowFoldersTest, KeptOutputsAreCountedApart) {
    const QString in = dir.path() + "/in";
    Put("in/a.dds", DdsDxt1(TestPicture(16, 16)));
    Put("in/b.dds", DdsDxt1(TestPicture(16, 16)));
    const QString out = dir.path() + "/out";
    SetOutput(out);
    ASSERT_TRUE(WriteBytes(out + "/a.jpg", "kept"));
    // Existing outputs are kept, so a.jpg, written beforehand, must stay "kept" while b.jpg is
    // written.
    settings.existingOutput = kExistingSkip;
    DropOnto(window->inputFileField(), {QUrl::fromLocalFile(in)});
    ProgressWatch watch;
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(watch.label, "Files converted: 1 of 2, skipped: 1");
    EXPECT_TRUE(watch.failures.isEmpty());
    EXPECT_EQ(ReadBytes(out + "/a.jpg"), "kept");
    EXPECT_TRUE(QFile::exists(out + "/b.jpg"));
}

namespace {

// Six distinct colours, one per face, at level 0 and grey at other levels; the first argument is
// ignored. Each channel is 220 or 30, so faces differ by 190 in at least one channel.
QRgb CubeFace(int, int face, int level) {
    static const QRgb faces[6] = {qRgb(220, 30, 30),  qRgb(30, 220, 30),  qRgb(30, 30, 220),
                                  qRgb(220, 220, 30), qRgb(220, 30, 220), qRgb(30, 220, 220)};
    return level == 0 ? faces[face] : qRgb(128, 128, 128);
}

// Allows a difference under 16 per channel, far below the gap between face colours.
bool NearColour(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
           std::abs(qBlue(a) - qBlue(b)) < 16;
}

} // namespace

// A texture of several surfaces is browsed in the preview: the list follows
// the cube layout the settings choose and starts at their surface; a pick shows
// that surface, named as a run writing every surface names it.
TEST_F(WindowFoldersTest, ThePreviewBrowsesATexturesSurfaces) {
    const QString input = Put("tex/sky.dds", DdsSolidSurfaces(16, 16, 2, 1, true, CubeFace));
    SetOutput(dir.path() + "/out");
    window->AcceptInputFile(input);
    settings.ddsMipLevel = 1;
    window->Dispatch(kCommandPreview);
    WaitForPreview();
    PreviewWindow* preview = window->previewWindow();
    QComboBox* list = preview->surfaceList();
    ASSERT_TRUE(list->isVisibleTo(preview));
    // Twelve items, two levels for each of six faces, so the item for a face and level is at 2
    // times face plus level.
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->itemText(0), "face px mip 0");
    EXPECT_EQ(list->itemText(11), "face nz mip 1");
    // The settings ask for level 1, so the list starts there and the picture is 8x8, half of 16.
    EXPECT_EQ(list->currentText(), "face px mip 1"); // the settings' level
    EXPECT_EQ(preview->Picture().size(), QSize(8, 8));
    // Face by face, as picked.
    for (int face : {2, 5, 0}) {
        list->setCurrentIndex(2 * face);
        // setCurrentIndex alone does not emit activated, so it is emitted by hand to act as a
        // user's pick.
        Q_EMIT list->activated(2 * face);
        WaitForPreview();
        const QImage shown = preview->Picture();
        ASSERT_EQ(shown.size(), QSize(16, 16)) << face;
        EXPECT_TRUE(NearColour(shown.pixel(8, 8), CubeFace(0, face, 0))) << face;
        EXPECT_EQ(list->currentIndex(), 2 * face);
    }
    // Under every surface the names carry the suffix; a cross layout lists a
    // picture a level.
    settings.ddsSurfaces = kDdsSurfacesAll;
    // Under all surfaces the list goes back to the first item, and the output name gains the face
    // and level suffix.
    window->ApplyPreferences(-1);
    WaitForPreview();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(preview->Result().output.endsWith("/out/sky_px_mip0.jpg"))
        << preview->Result().output.toStdString();
    // A cross layout puts all six faces of a level into one picture, four faces wide and three
    // high: 64x48 for 16x16 faces, one item per level.
    settings.ddsCubeLayout = kDdsCubeCross;
    window->ApplyPreferences(-1);
    WaitForPreview();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "mip 1");
    EXPECT_EQ(preview->Picture().size(), QSize(64, 48));
    // A texture of one surface hides the list.
    window->AcceptInputFile(Put("tex/flat.dds", DdsDxt1(TestPicture(16, 16))));
    WaitForPreview();
    // A single-surface texture leaves nothing to pick, so the list is hidden.
    EXPECT_FALSE(list->isVisibleTo(preview));
}
