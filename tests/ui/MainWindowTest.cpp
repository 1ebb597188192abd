/*
 * Drives the real main window on WindowTest's fixture. Each test gets a window on first-start
 * settings and a temporary folder, writes DDS inputs there, and acts through Dispatch with command
 * ids, routed drops, key events or the chooser hooks it replaces. It then checks the widgets, plus
 * the Settings and RunState objects the window was built on and keeps changing. Modal boxes are
 * answered by MessageBoxCloser and progress windows by ProgressWatch; both poll with timers, so
 * they are made before Dispatch, and the checks right after Dispatch rely on it returning only
 * once the run's windows have closed. FitWindowToScreen, StoreWindowState and ShortenForDisplay
 * are tested alongside.
 */
#include "ui/MainWindow.h"
#include "request/ConversionRequest.h"

#include "DdsBuilder.h"
#include "GuiSupport.h"
#include "TestSupport.h"
#include "core/AppInfo.h"
#include "core/StringTable.h"
#include "ui/ProgressWindow.h"
#include "ui/WindowedState.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Adds file and message helpers to the window fixture.
class MainWindowTest : public WindowTest {
protected:
    // Unlike Put, makes no folders: a name with a folder part needs that folder made first, as the
    // chooser test does.
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // A DXT1 square of size by size pixels in the test folder.
    QString Dds(const QString& name = "pic.dds", int size = 32) {
        return File(name, DdsDxt1(TestPicture(size, size)));
    }
    // Dropped onto the widget under the pointer (the input field unless told),
    // routed by the window as the desktop's drops are.
    void Drop(const QList<QUrl>& urls, const QString& text = QString(), QWidget* onto = nullptr) {
        DropOnto(onto ? onto : window->inputFileField(), urls, text);
    }
    // The closer is made before the command, so any box the conversion opens is answered and
    // recorded. What is returned is the last box seen and how many there were.
    SeenMessage Convert() {
        MessageBoxCloser closer;
        window->Dispatch(kCommandConvert);
        return closer.seen;
    }
    // The text stored under key in the string table's "Msg" section.
    QString Msg(const char* key) { return GetText("Msg", key); }
};

} // namespace

// First-start settings give 510 by 260. Each label is recorded with its & removed and its buddy's
// object name, so the checks prove each mnemonic leads to the right field.
TEST_F(MainWindowTest, TitleControlsAndCaptions) {
    EXPECT_EQ(window->windowTitle(), AppTitle());
    EXPECT_EQ(window->size(), QSize(510, 260));
    EXPECT_TRUE(window->isVisible());
    const QList<QLabel*> labels = window->controlPanel()->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text().remove('&') + (l->buddy() ? "|" + l->buddy()->objectName() : "");
    EXPECT_TRUE(texts.contains("Input File:|InputFileField"));
    EXPECT_TRUE(texts.contains("Output Folder:|OutputFolderList"));
    EXPECT_TRUE(texts.contains("Output Format:|OutputFormatList"));
    EXPECT_EQ(window->noticeLabel()->text(), ProductNotice());
    EXPECT_EQ(window->outputFormatList()->count(), 1);
    EXPECT_EQ(window->outputFormatList()->itemText(0), "JPG (JPEG File Format)");
    EXPECT_TRUE(window->inputFileField()->text().isEmpty());
    EXPECT_FALSE(window->convertButton()->icon().isNull());
}

// Menus, their items' shortcuts and the toolbar's tool tips, in order.
TEST_F(MainWindowTest, MenusShortcutsAndToolbar) {
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Converter");
    EXPECT_EQ(menus[2]->text(), "&Help");
    // The designed keys first, the common ones beside them.
    QStringList items;
    for (QAction* menu : menus)
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator())
                items << a->text() + "|" +
                             QKeySequence::listToString(a->shortcuts(), QKeySequence::PortableText);
    // Items with no key end in a bare "|"; two keys are joined by "; ", as for Exit.
    EXPECT_EQ(items, (QStringList{"&New|Ctrl+N", "&Add Input File...|Ctrl+O",
                                  "Add &Input Folder...|Ctrl+Shift+O", "&Select Output Folder...|",
                                  "&Exit|Alt+X; Ctrl+Q", "&Convert|F5", "&Preview|F6",
                                  "&Find a File Converter...|", "P&references...|Ctrl+,",
                                  "&User Manual...|F1", "&Send Feedback|",
                                  "&Visit the Program's Homepage|", "&Check For a New Version|",
                                  "&About...|"}));
    QStringList tips;
    for (QAction* a : window->mainToolbar()->actions())
        tips << (a->isSeparator() ? QString("-") : a->toolTip());
    // Separators are recorded as "-" so their places are checked too.
    EXPECT_EQ(tips, (QStringList{"New", "Add Input File...", "Add Input Folder...",
                                 "Select Output Folder...", "-", "Preferences...", "-", "Convert",
                                 "Preview", "-", "User Manual...", "Send Feedback",
                                 "Visit the Program's Homepage", "Check For a New Version"}));
    EXPECT_EQ(window->mainToolbar()->iconSize(), QSize(32, 32)); // "UI Size" 2
    // The third small button carries its action, whose tip is checked.
    EXPECT_EQ(window->optionButton(3)->actions().first()->toolTip(), "Options...");
}

// A stored height above 260 is cut to 260, and the notice must still lie wholly inside the window.
TEST_F(MainWindowTest, TheNoticeStaysInsideAWindowTallerInConfig) {
    settings.height = 400; // the window cannot be taller than 260
    MainWindow tall(settings, state);
    tall.FinishSetup();
    QApplication::processEvents();
    EXPECT_EQ(tall.height(), 260);
    const QRect notice(tall.noticeLabel()->mapTo(&tall, QPoint(0, 0)), tall.noticeLabel()->size());
    EXPECT_TRUE(tall.rect().contains(notice)) << notice.y();
    // The notice sits 70 pixels plus the toolbar's height above the window's bottom.
    EXPECT_EQ(tall.noticeLabel()->y(), 260 - 70 - tall.toolbarHeight());
}

// Focus is asked for and then awaited, since on the offscreen platform it arrives through events.
TEST_F(MainWindowTest, KeyboardReachesEveryControl) {
    window->activateWindow();
    window->inputFileField()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return window->inputFileField()->hasFocus(); }, 2000));
    // Tab goes from each field to the small button that serves it.
    QStringList order;
    // Tab is sent to whichever widget holds focus, seven times. When focus is inside a small
    // button, its parent's "Option..." name is recorded in place of the inner widget's.
    for (int i = 0; i < 7; ++i) {
        QWidget* w = QApplication::focusWidget();
        order << (w->parentWidget() && w->parentWidget()->objectName().startsWith("Option")
                      ? w->parentWidget()->objectName()
                      : w->objectName());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(w, &tab);
    }
    EXPECT_EQ(order,
              (QStringList{"InputFileField", "OptionButton1", "OutputFolderList", "OptionButton2",
                           "OutputFormatList", "OptionButton3", "ConvertButton"}));
    // F10 opens the first menu.
    QShortcut* f10 = nullptr;
    // The F10 shortcut is found by its key and fired by emitting its signal directly.
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F10)) f10 = s;
    ASSERT_TRUE(f10);
    Q_EMIT f10->activated();
    EXPECT_EQ(window->menuBar()->activeAction(), window->menuBar()->actions().first());
}

// The chooser hooks are replaced, so no real dialog opens, and each hook records the folder it is
// told to start in.
TEST_F(MainWindowTest, ChoosersOpenWhereTheLastChoiceWas) {
    const QString folder = dir.path() + "/textures";
    QDir().mkpath(folder);
    const QString texture = Dds("textures/t.dds");
    window->chooseInputFolder = [&](const QString&) { return folder; };
    window->Dispatch(kCommandAddInputFolder);
    // A chosen folder is shown with a trailing slash.
    EXPECT_EQ(window->inputFileField()->text(), folder + "/");
    QString started;
    window->chooseInputFiles = [&](const QString&, const QString& start) {
        started = start;
        return QStringList{texture};
    };
    window->Dispatch(kCommandAddInputFile);
    EXPECT_EQ(started, folder);
    // With no output folder chosen, the output chooser also starts in the last input folder.
    window->outputFolderList()->setCurrentIndex(-1);
    window->chooseOutputFolder = [&](const QString& start) {
        started = start;
        return QString();
    };
    window->Dispatch(kCommandSelectOutputFolder);
    EXPECT_EQ(started, folder);
}

// Only the width moves the controls. At W = 510, the fields are 350 wide, Convert is at x 400 and
// the small buttons are at x 364, on rows 40 apart from y 19.
TEST_F(MainWindowTest, LayoutFollowsTheWidthOnly) {
    auto check = [&](int W) {
        EXPECT_EQ(window->width(), W);
        EXPECT_EQ(window->height(), 260);
        EXPECT_EQ(window->inputFileField()->width(), W - 160);
        EXPECT_EQ(window->outputFolderList()->width(), W - 160);
        EXPECT_EQ(window->outputFormatList()->width(), W - 160);
        EXPECT_EQ(window->convertButton()->x(), W - 110);
        EXPECT_EQ(window->convertButton()->y(), 20);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(window->optionButton(n)->geometry().topLeft(),
                      QPoint(W - 146, 19 + 40 * (n - 1)));
            EXPECT_EQ(window->optionButton(n)->size(), QSize(24, 24));
        }
        EXPECT_EQ(window->controlPanel()->width(), W);
        // The panel's height is what the bars leave, minus 40.
        EXPECT_EQ(window->controlPanel()->height(), 260 - window->menuBarHeight() -
                                                        window->toolbarHeight() -
                                                        window->statusBarHeight() - 40);
    };
    check(510);
    window->resize(800, 400);
    QApplication::processEvents();
    check(800);
    // Smaller than 510 by 260 comes back to 510 by 260, since both are lower bounds and the height
    // is fixed.
    window->resize(300, 100);
    QApplication::processEvents();
    check(510);
}

// The chooser gets the filter string below. The chosen file's folder, with a slash, becomes the
// output folder and the first history entry.
TEST_F(MainWindowTest, ChoosingAnInputFileProposesItsFolder) {
    const QString file = Dds();
    window->chooseInputFiles = [&](const QString& filter, const QString&) {
        EXPECT_EQ(filter,
                  "All Supported Files (*.dds);;DirectDraw Surface File (*.dds);;All Files (*.*)");
        return QStringList{file};
    };
    window->Dispatch(kCommandAddInputFile);
    EXPECT_EQ(window->inputFileField()->text(), file);
    EXPECT_EQ(window->outputFolderList()->currentText(), dir.path() + "/");
    EXPECT_EQ(settings.recentOutFolders, dir.path() + "/");
    EXPECT_EQ(state.inputList.keys(), QStringList{file});
    // The input list is keyed by path, and currentInputFile stays empty until a run starts.
    EXPECT_TRUE(state.currentInputFile.isEmpty());

    // With a folder chosen, a second file leaves the folder alone.
    QDir(dir.path()).mkpath("other");
    // The upper-case extension is accepted as well.
    const QString second = File("other/second.DDS", DdsDxt1(TestPicture(8, 8)));
    window->chooseInputFiles = [&](const QString&, const QString&) { return QStringList{second}; };
    window->Dispatch(kCommandAddInputFile);
    EXPECT_EQ(window->inputFileField()->text(), second);
    EXPECT_EQ(window->outputFolderList()->currentText(), dir.path() + "/");
    // Cancelling changes nothing.
    window->chooseInputFiles = [](const QString&, const QString&) { return QStringList(); };
    window->Dispatch(kCommandAddInputFile);
    EXPECT_EQ(window->inputFileField()->text(), second);
    // Several chosen at once are one run's input, the tip naming every one.
    window->chooseInputFiles = [&](const QString&, const QString&) {
        return QStringList{file, second};
    };
    window->Dispatch(kCommandAddInputFile);
    EXPECT_EQ(window->InputPaths(), (QStringList{file, second}));
    EXPECT_EQ(window->inputFileField()->toolTip(), file + "\n" + second);
}

// The history is tab-separated, newest first, and state.outputFolder follows the list's selection.
TEST_F(MainWindowTest, OutputFolderHistory) {
    const QString a = dir.path() + "/a", b = dir.path() + "/b";
    QDir().mkpath(a);
    QDir().mkpath(b);
    QString next = a;
    window->chooseOutputFolder = [&](const QString&) { return next; };
    window->Dispatch(kCommandSelectOutputFolder);
    next = b;
    window->Dispatch(kCommandSelectOutputFolder);
    EXPECT_EQ(settings.recentOutFolders, b + "/\t" + a + "/");
    EXPECT_EQ(window->outputFolderList()->count(), 2);
    EXPECT_EQ(window->outputFolderList()->currentText(), b + "/");
    EXPECT_EQ(state.outputFolder, b + "/");
    // A folder that does not exist is ignored.
    next = dir.path() + "/missing";
    window->Dispatch(kCommandSelectOutputFolder);
    EXPECT_EQ(window->outputFolderList()->count(), 2);
    // Picking an item makes it the output folder.
    window->outputFolderList()->setCurrentIndex(1);
    EXPECT_EQ(state.outputFolder, a + "/");
}

// With a limit of 5 and seven folders chosen, f7 back to f3 remain.
TEST_F(MainWindowTest, OutputFolderHistoryKeepsTheNewestUpToItsLimit) {
    settings.outFoldersNumber = 5;
    QStringList folders;
    for (int i = 1; i <= 7; ++i) {
        folders << dir.path() + QStringLiteral("/f%1").arg(i);
        QDir().mkpath(folders.last());
    }
    QString next;
    window->chooseOutputFolder = [&](const QString&) { return next; };
    for (const QString& f : folders) {
        next = f;
        window->Dispatch(kCommandSelectOutputFolder);
    }
    // Newest first; f1 and f2 dropped.
    const QStringList expected = {folders[6] + "/", folders[5] + "/", folders[4] + "/",
                                  folders[3] + "/", folders[2] + "/"};
    EXPECT_EQ(settings.recentOutFolders, expected.join('\t'));
    QComboBox* list = window->outputFolderList();
    ASSERT_EQ(list->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->itemText(i), expected[i]) << i;
    EXPECT_EQ(list->currentText(), expected[0]);

    // Choosing one already listed moves it to the front without a duplicate.
    next = folders[3];
    window->Dispatch(kCommandSelectOutputFolder);
    // Choosing f4 again puts it first, giving f4, f7, f6, f5, f3.
    const QStringList reordered = {expected[3], expected[0], expected[1], expected[2], expected[4]};
    EXPECT_EQ(settings.recentOutFolders, reordered.join('\t'));
    ASSERT_EQ(list->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->itemText(i), reordered[i]) << i;
}

// New clears the field, the selection and the input list, but the list's items and the stored
// history stay.
TEST_F(MainWindowTest, NewClearsTheRequestButKeepsTheHistory) {
    const QString file = Dds();
    ASSERT_TRUE(window->AcceptInputFile(file));
    window->Dispatch(kCommandNew);
    EXPECT_TRUE(window->inputFileField()->text().isEmpty());
    EXPECT_TRUE(window->outputFolderList()->currentText().isEmpty());
    EXPECT_EQ(window->outputFolderList()->count(), 1);
    EXPECT_TRUE(state.inputList.isEmpty());
    EXPECT_FALSE(settings.recentOutFolders.isEmpty());
}

// Drops are sent to the top window at the widget's centre, so the window's own routing is
// exercised on every control.
TEST_F(MainWindowTest, DropsOnAnyControlTakeEveryAcceptedLocalPath) {
    const QString first = Dds("first.dds"), second = Dds("second.dds");
    Drop({QUrl::fromLocalFile(first)});
    EXPECT_EQ(window->inputFileField()->text(), first);
    EXPECT_EQ(state.inputList.keys(), QStringList{first});
    // Files that are not accepted, remote URLs and plain text change nothing,
    // wherever they land.
    const QString png = File("x.png", "png");
    Drop({QUrl::fromLocalFile(png)});
    Drop({QUrl("http://example.org/a.dds")}, QString(), window->outputFormatList());
    Drop({}, "just some text");
    // A zero-byte .dds is refused like the rest.
    Drop({QUrl::fromLocalFile(File("empty.dds", ""))}, QString(), window->convertButton());
    EXPECT_EQ(window->inputFileField()->text(), first);
    EXPECT_EQ(state.inputList.keys(), QStringList{first});
    // Several at once, a folder among them: all kept, the field names the first.
    Drop({QUrl::fromLocalFile(second), QUrl::fromLocalFile(png), QUrl::fromLocalFile(dir.path()),
          QUrl::fromLocalFile(first)},
         QString(), window->outputFolderList());
    // The png is filtered out of the mixed drop, the folder gets a slash and the order is kept;
    // the field shows the first path and the count of the others.
    EXPECT_EQ(window->inputFileField()->text(), second + " and 2 more");
    EXPECT_EQ(window->InputPaths(), (QStringList{second, dir.path() + "/", first}));
    // Typing replaces the list.
    window->inputFileField()->end(false);
    // Typing into the summary turns the whole field text into one literal path.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(window->inputFileField(), &key);
    EXPECT_EQ(window->InputPaths(), QStringList{second + " and 2 morex"});
}

// An unknown id opens no box.
TEST_F(MainWindowTest, UnknownCommandsAndExit) {
    MessageBoxCloser closer;
    window->Dispatch(CommandId(99)); // no such command: nothing
    EXPECT_EQ(closer.seen.count, 0);
    window->Dispatch(kCommandExit);
    EXPECT_TRUE(window->QuitRequested());
}

// Checks come one at a time, each answered box ending the run. First comes empty input, which also
// covers a zero-byte file; then a missing output folder; then resize width and height of 0; then
// the watermark font (the status reads "Preparing..." here); then an image watermark that is empty
// or missing.
TEST_F(MainWindowTest, ConvertChecksInOrder) {
    SeenMessage seen = Convert();
    EXPECT_EQ(seen.caption, "Warning");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.text, Msg("Empty input files"));
    EXPECT_EQ(window->StatusText(), "Conversion stopped");

    window->inputFileField()->setText(File("zero.dds", ""));
    EXPECT_EQ(Convert().text, Msg("Empty input files"));

    const QString input = Dds();
    // The padded path is trimmed, so the input check passes and the output check is reached.
    window->inputFileField()->setText("  " + input + " ");
    EXPECT_EQ(Convert().text, Msg("Empty output folder"));

    window->outputFolderList()->addItem(dir.path() + "/nowhere");
    window->outputFolderList()->setCurrentIndex(window->outputFolderList()->count() - 1);
    EXPECT_EQ(Convert().text, "The following output folder is invalid or doesn't exist:\n" +
                                  dir.path() +
                                  "/nowhere/\n\nPlease, correct the output path and try again!");

    window->outputFolderList()->addItem(dir.path());
    window->outputFolderList()->setCurrentIndex(window->outputFolderList()->count() - 1);
    settings.doImageResize = 1;
    settings.imageWidth = 0;
    EXPECT_EQ(Convert().text, "Invalid resize width value!");
    settings.imageWidth = 10;
    settings.imageHeight = 0;
    EXPECT_EQ(Convert().text, "Invalid resize height value!");
    settings.doImageResize = 0;

    settings.doWatermark = 1;
    settings.font = "No Such Family 4711";
    EXPECT_EQ(Convert().text, "Unable to load selected font for a watermark: No Such Family 4711");
    EXPECT_EQ(window->StatusText(), "Preparing...");
    settings.doWatermark = 2;
    settings.image = "";
    EXPECT_EQ(Convert().text, "Selected watermark image is invalid/empty!");
    settings.image = dir.path() + "/missing.png";
    EXPECT_EQ(Convert().text,
              "Unable to load selected file as a watermark image: " + dir.path() + "/missing.png");
    // No output was written by any of the stopped runs.
    EXPECT_FALSE(QFile::exists(dir.path() + "/pic.jpg"));
}

// The accepted file proposes its own folder, so run.jpg is written beside the input.
TEST_F(MainWindowTest, ConversionThroughTheWindow) {
    ASSERT_TRUE(window->AcceptInputFile(Dds("run.dds", 64)));
    ProgressWatch watch;
    window->Dispatch(kCommandConvert);
    EXPECT_TRUE(watch.seen);
    EXPECT_EQ(watch.title, "Conversion complete (1/1)");
    EXPECT_EQ(watch.label, "Files converted: 1 of 1");
    // The bar ends full, with maximum 2 for one file.
    EXPECT_EQ(watch.value, watch.maximum);
    EXPECT_EQ(watch.maximum, 2);
    EXPECT_EQ(window->StatusText(), "Conversion complete");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(InspectJpeg(dir.path() + "/run.jpg").ok);
}

// A typed path to a missing file still starts a run, which ends with nothing converted.
TEST_F(MainWindowTest, AFileThatFailsShowsNoneConverted) {
    window->inputFileField()->setText(dir.path() + "/missing.dds");
    window->outputFolderList()->addItem(dir.path());
    window->outputFolderList()->setCurrentIndex(window->outputFolderList()->count() - 1);
    ProgressWatch watch;
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(watch.label, "Files converted: 0 of 1");
    EXPECT_EQ(watch.title, "Conversion complete (1/1)");
    EXPECT_EQ(window->StatusText(), "Conversion complete");
    // The one file's reason is the outcome.
    EXPECT_FALSE(watch.failure.isEmpty());
    // The details list holds "path: reason", and the one reason is the outcome's line.
    EXPECT_EQ(watch.failures, QStringList{dir.path() + "/missing.dds: " + watch.failure});
}

// Each stored place is fitted to a 1920 by 1080 screen. An x of 5000 at width 510 becomes 1920 -
// 510 = 1410; a y of 1070 at height 260 becomes 1080 - 260 = 820; a width of 700 at x 1800 gives
// 1220.
TEST(FitWindowToScreen, StoredPlacesThatNoScreenShows) {
    const QRect screen(0, 0, 1920, 1080);
    Settings s;
    ResetSettings(s, false, QSize(1920, 1080));
    struct Case {
        QRect stored, placed;
    };
    const Case cases[] = {
        {{300, 200, 800, 260}, {300, 200, 800, 260}},   // fits: kept
        {{5000, 200, 510, 260}, {1410, 200, 510, 260}}, // a screen that is gone, right
        {{-2000, 100, 510, 260}, {0, 100, 510, 260}},   // left
        {{100, 1070, 510, 260}, {100, 820, 510, 260}},  // hanging off the bottom
        {{1800, -50, 700, 260}, {1220, 0, 700, 260}},   // off two edges
        {{0, 0, 99999999, 260}, {0, 0, 1920, 260}},     // wider than any screen
        {{10, 10, 100, 30}, {10, 10, 510, 260}},        // below the smallest size
    };
    for (const Case& c : cases) {
        s.x = c.stored.x(), s.y = c.stored.y(), s.width = c.stored.width(),
        s.height = c.stored.height();
        FitWindowToScreen(s, screen);
        EXPECT_EQ(QRect(s.x, s.y, s.width, s.height), c.placed) << c.stored.x();
    }
    // A screen of its own place (a second one to the right) keeps its window.
    s.x = 2000, s.y = 100, s.width = 600;
    // A stored place inside the given screen, here one starting at x 1920, is kept as it is.
    FitWindowToScreen(s, QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(QRect(s.x, s.y, s.width, s.height), QRect(2000, 100, 600, 260));
}

// Rotating by 33 and resizing a 2048-pixel picture with algorithm 5 keeps the run busy while the
// progress window is closed at once.
TEST_F(MainWindowTest, StoppingARun) {
    // A big picture with a slow step leaves time to close the window.
    ASSERT_TRUE(window->AcceptInputFile(File("slow.dds", DdsDxt1(TestPicture(2048, 2048)))));
    settings.doImageRotation = 1;
    settings.imageRotation = 33;
    settings.doImageResize = 1;
    settings.imageWidth = settings.imageHeight = 300;
    settings.imageWidthUnit = settings.imageHeightUnit = 1;
    settings.imageResizeAlgorithm = 5;
    // The closer answers Yes to the break question that closing opens.
    MessageBoxCloser closer(QMessageBox::Yes);
    ProgressWatch watch;
    watch.onOpen = [](ProgressWindow* w) { w->close(); };
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(closer.seen.text, "Do you want to break the conversion?");
    EXPECT_EQ(watch.title, "Conversion stopped (1/1)");
    EXPECT_EQ(watch.label, "Conversion stopped");
    EXPECT_EQ(window->StatusText(), "Conversion stopped");
    // The file being converted is finished all the same.
    EXPECT_TRUE(QFile::exists(dir.path() + "/slow.jpg"));
}

// Answering No to the same question lets the run end as complete.
TEST_F(MainWindowTest, AnsweringNoLetsTheRunContinue) {
    ASSERT_TRUE(window->AcceptInputFile(File("slow2.dds", DdsDxt1(TestPicture(1024, 1024)))));
    settings.doImageRotation = 1;
    settings.imageRotation = 33;
    MessageBoxCloser closer(QMessageBox::No);
    ProgressWatch watch;
    watch.onOpen = [](ProgressWindow* w) { w->close(); };
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(watch.title, "Conversion complete (1/1)");
}

// StoreWindowState records the size only in the normal state.
TEST_F(MainWindowTest, WindowStateForTheNextStart) {
    window->resize(700, 260);
    window->move(40, 50);
    QApplication::processEvents();
    StoreWindowState(*window, settings);
    EXPECT_EQ(settings.isMaximized, 0);
    EXPECT_EQ(settings.width, 700);
    EXPECT_EQ(settings.height, 260);
    window->showMaximized();
    QApplication::processEvents();
    StoreWindowState(*window, settings);
    EXPECT_EQ(settings.isMaximized, 1);
    EXPECT_EQ(settings.width, 700); // unchanged while maximised
    window->showMinimized();
    QApplication::processEvents();
    // Reset by hand, so the check shows the minimised window wrote nothing back.
    settings.isMaximized = 0;
    StoreWindowState(*window, settings);
    EXPECT_EQ(settings.isMaximized, 0); // nothing is stored for a minimised window
}

// Sixty characters limited to 40 keep 18 from each end around "...", 39 in all; shorter text and
// empty text come back unchanged.
TEST(ShortenForDisplay, KeepsBothEnds) {
    const QString sixty = QString(30, 'a') + QString(30, 'b');
    EXPECT_EQ(ShortenForDisplay(sixty, 40), QString(18, 'a') + "..." + QString(18, 'b'));
    EXPECT_EQ(ShortenForDisplay("short", 40), "short");
    EXPECT_EQ(ShortenForDisplay("", 3), "");
}
