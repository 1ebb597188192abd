// The window made for runs of many files: Stop, the keyboard, drops, windows
// kept on screen and the preview that follows what the user types.

#include "ui/MainWindow.h"

#include "DdsBuilder.h"
#include "GuiSupport.h"
#include "TestSupport.h"
#include "core/PluginApi.h"
#include "core/StringTable.h"
#include "platform/Plugins.h"
#include "settings/Vocabulary.h"
#include "ui/PreferencesDialog.h"
#include "ui/PreviewWindow.h"
#include "ui/Reach.h"
#include "ui/WindowedState.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

class WholeFoldersWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Activating the window and letting events run first means keyboard clicks and shortcuts
        // in the tests reach this window rather than nothing.
        window->activateWindow();
        QApplication::processEvents();
    }
    // Counts only plain files directly in the folder, not in subfolders; a folder that does not
    // exist gives 0.
    int CountFiles(const QString& folder) {
        return int(QDir(folder).entryList(QDir::Files).size());
    }
    // A drag over the control's centre, handed to the window; whether the
    // window took it.
    bool Drag(QWidget* over, const QList<QUrl>& urls, bool leave = false) {
        // The event goes to the window, not to the control, so the point is mapped into the
        // window's coordinates and the window must judge the target by position alone.
        const QPoint at = over->mapTo(window.get(), over->rect().center());
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        // The leave is sent after the enter has set its accepted flag, so the result still tells
        // what the enter decided.
        if (leave) {
            QDragLeaveEvent gone;
            QApplication::sendEvent(window.get(), &gone);
        }
        return enter.isAccepted();
    }
    // Entered first, as the platform does: a drop goes where the drag was taken.
    bool DropOn(QWidget* over, const QList<QUrl>& urls) {
        const QPoint at = over->mapTo(window.get(), over->rect().center());
        QMimeData mime;
        mime.setUrls(urls);
        // The drop is never sent on its own: the window sees an enter at the same point first,
        // then the drop, and the drop's own accepted flag is returned.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        return drop.isAccepted();
    }
};

// The mnemonic letter of a caption, lower-cased (none: empty).
QString Letter(const QString& text) {
    // Stops one short of the end, so a trailing '&' marks nothing; "&&" is a literal ampersand and
    // both characters are skipped. For "Save && &Quit" the pair at 5 and 6 is passed over and the
    // '&' at 8 gives "q".
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    // An empty result means the caption has no mnemonic, which the menu test counts as a fault.
    return QString();
}

} // namespace

TEST(WithMnemonic, PicksAFreeLetterStartingAWordFirst) {
    struct Case {
        const char* text;
        const char* used;
        const char* marked;
        const char* usedAfter;
    };
    // Each row is a caption, the letters already taken, the marked caption expected and the taken
    // letters after. "Find a File Converter..." with "f" taken marks the word "a";
    // "Preferences..." with "c" and "p" taken falls back to the second letter "r"; "Aa" with "a"
    // taken has no free letter and stays unmarked; "Save & Quit" gets its ampersand doubled as
    // well as a mark.
    const Case cases[] = {
        {"File", "", "&File", "f"},
        {"Find a File Converter...", "f", "Find &a File Converter...", "fa"},
        {"Add Input Folder...", "a", "Add &Input Folder...", "ai"},
        {"Preferences...", "cp", "P&references...", "cpr"},
        {"Output Format:", "fcrio", "O&utput Format:", "fcriou"},
        {"Save & Quit", "s", "Save && &Quit", "sq"},
        {"2 Pass", "", "&2 Pass", "2"},
        {"Aa", "a", "Aa", "a"},
        {"...", "", "...", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // The used letters are passed by pointer and updated in place, so the list is checked
        // again after the call.
        QString used = QString::fromUtf8(c.used);
        EXPECT_EQ(WithMnemonic(QString::fromUtf8(c.text), &used), QString::fromUtf8(c.marked))
            << c.text;
        EXPECT_EQ(used, QString::fromUtf8(c.usedAfter)) << c.text;
    }
}

TEST_F(WholeFoldersWindowTest, StopEndsAFolderRunAfterTheFilesInHand) {
    for (const char* name : {"s1.dds", "s2.dds", "s3.dds", "s4.dds"})
        Put(QString("slow/") + name, DdsDxt1(TestPicture(1024, 1024)));
    SetOutput(dir.path() + "/out");
    // One job means only one file is in hand at a time, which is what makes exactly one output the
    // expected count below.
    settings.jobs = 1;
    settings.doImageRotation = 1;
    settings.imageRotation = 33;
    window->inputFileField()->setText(dir.path() + "/slow");
    // The button and the close box stop alike.
    const std::function<void(ProgressWindow*)> stops[] = {
        [](ProgressWindow* w) { w->okButton()->click(); }, [](ProgressWindow* w) { w->close(); }};
    for (const auto& stop : stops) {
        // Both stops run in turn, so the output folder is emptied each pass to count only that
        // pass's files.
        QDir(dir.path() + "/out").removeRecursively();
        QDir().mkpath(dir.path() + "/out");
        // Yes answers the question Stop asks, so the stop goes ahead; the closer keeps the text it
        // saw.
        MessageBoxCloser closer(QMessageBox::Yes);
        // The watch records the progress window's button and labels, and runs the stop as soon as
        // that window opens; the checks after Dispatch read the window as the run ended.
        ProgressWatch watch;
        watch.onOpen = stop;
        window->Dispatch(kCommandConvert);
        EXPECT_EQ(watch.openButton, "Stop");
        EXPECT_TRUE(watch.openButtonEnabled);
        EXPECT_EQ(closer.seen.text, "Do you want to break the conversion?");
        EXPECT_EQ(watch.label, "Conversion stopped");
        EXPECT_TRUE(watch.title.startsWith("Conversion stopped (")) << watch.title.toStdString();
        EXPECT_EQ(watch.endButton, "OK");
        EXPECT_EQ(window->StatusText(), "Conversion stopped");
        // One job: the file in hand was finished, no other was started.
        EXPECT_EQ(CountFiles(dir.path() + "/out"), 1);
    }
}

TEST_F(WholeFoldersWindowTest, StopAnsweredNoLetsTheRunFinishAndOneFileKeepsTheDesignedWindow) {
    for (const char* name : {"a.dds", "b.dds"})
        Put(QString("two/") + name, DdsDxt1(TestPicture(512, 512)));
    SetOutput(dir.path() + "/out");
    settings.doImageRotation = 1;
    settings.imageRotation = 33;
    window->inputFileField()->setText(dir.path() + "/two");
    {
        // No answers the same question, so clicking the button asks but the run goes on to convert
        // both files.
        MessageBoxCloser closer(QMessageBox::No);
        ProgressWatch watch;
        watch.onOpen = [](ProgressWindow* w) { w->okButton()->click(); };
        window->Dispatch(kCommandConvert);
        EXPECT_EQ(watch.label, "Files converted: 2 of 2");
        EXPECT_EQ(watch.endButton, "OK");
        EXPECT_EQ(CountFiles(dir.path() + "/out"), 2);
    }
    // One file: OK, greyed out until the end, as designed.
    window->inputFileField()->setText(dir.path() + "/two/a.dds");
    // No stop is pressed here: a single file's button reads OK and stays disabled while the run
    // lasts.
    ProgressWatch one;
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(one.openButton, "OK");
    EXPECT_FALSE(one.openButtonEnabled);
    EXPECT_EQ(one.label, "Files converted: 1 of 1");
}

TEST_F(WholeFoldersWindowTest, MnemonicsAreUniqueAndReachTheirMenusAndFields) {
    QStringList barLetters;
    // Letters are gathered per menu for the menu bar and for each menu's items; separators have no
    // caption.
    for (QAction* menu : window->menuBar()->actions()) {
        barLetters << Letter(menu->text());
        QStringList letters;
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator()) letters << Letter(item->text());
        // An empty letter is an item without a mnemonic.
        EXPECT_FALSE(letters.contains(QString())) << menu->text().toStdString();
        // removeDuplicates returns how many it removed, so 0 means every letter in the menu is
        // distinct.
        EXPECT_EQ(letters.removeDuplicates(), 0) << menu->text().toStdString();
    }
    // Menu bar letters and the letters of labels that have a buddy field are checked together,
    // since Alt and a letter on the window can reach either.
    QStringList windowLetters = barLetters;
    for (QLabel* label : window->controlPanel()->findChildren<QLabel*>())
        if (label->buddy()) windowLetters << Letter(label->text());
    // The count is checked before removeDuplicates, which changes the list.
    EXPECT_EQ(windowLetters.size(), 6);
    EXPECT_EQ(windowLetters.removeDuplicates(), 0) << windowLetters.join(",").toStdString();

    // Alt and a menu's letter open that menu.
    const QList<QAction*> menus = window->menuBar()->actions();
    for (int i = 0; i < menus.size(); ++i) {
        // Focus starts in the input field so that a letter typed instead of opening the menu would
        // show up as text.
        window->inputFileField()->setFocus();
        QTest::keyClick(window.get(), Letter(menus[i]->text())[0].toLatin1(), Qt::AltModifier);
        ASSERT_TRUE(WaitUntil([&] { return menus[i]->menu()->isVisible(); }, 2000))
            << menus[i]->text().toStdString();
        EXPECT_TRUE(window->inputFileField()->text().isEmpty()); // no letter typed
        // The first Escape closes the menu, the second leaves the menu bar; the window is then
        // made active again so the next Alt press reaches it.
        QTest::keyClick(menus[i]->menu(), Qt::Key_Escape);
        QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([&] { return !menus[i]->menu()->isVisible(); }, 2000));
        window->activateWindow();
        QApplication::processEvents();
    }
    // Alt and a label's letter move to its field.
    for (QLabel* label : window->controlPanel()->findChildren<QLabel*>()) {
        if (!label->buddy()) continue;
        // Focus starts on the convert button so that a move to the label's field can be seen.
        window->convertButton()->setFocus();
        QTest::keyClick(window.get(), Letter(label->text())[0].toLatin1(), Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([&] { return label->buddy()->hasFocus(); }, 2000))
            << label->text().toStdString();
    }
}

TEST_F(WholeFoldersWindowTest, TheAddedShortcutsDoTheirCommands) {
    int asked = 0;
    // The file chooser is replaced by a counter that returns no files, so Ctrl+O is seen to ask
    // once without a dialog opening.
    window->chooseInputFiles = [&](const QString&, const QString&) {
        ++asked;
        return QStringList();
    };
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);

    // Ctrl+, opens the preferences, here closed at once.
    QString opened;
    // The preferences dialog is modal, so a timer firing every 5 ms looks for it as the active
    // modal widget and rejects it, which lets the key press return.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget())) {
            opened = d->objectName();
            d->reject();
        }
    });
    closer.start();
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    // The name is set only if the dialog was found and is not empty, so a non-empty name shows it
    // opened.
    EXPECT_FALSE(opened.isEmpty());
    closer.stop();

    // The dialog took activation away; Ctrl+Q is only checked once the main window is active
    // again.
    window->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }, 2000));
    EXPECT_FALSE(window->QuitRequested());
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WholeFoldersWindowTest, TabRunsTopToBottomAndLeftToRightBothWays) {
    // Focus can land on a widget inside an option button, whose parent's name starts with
    // "Option"; such a widget is named by that parent.
    auto name = [](QWidget* w) {
        return w->parentWidget() && w->parentWidget()->objectName().startsWith("Option")
                   ? w->parentWidget()->objectName()
                   : w->objectName();
    };
    // Eight names with the input field at both ends: seven Tabs must go round the whole window and
    // come back to the start.
    const QStringList expected{"InputFileField", "OptionButton1",    "OutputFolderList",
                               "OptionButton2",  "OutputFormatList", "OptionButton3",
                               "ConvertButton",  "InputFileField"};
    window->inputFileField()->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return window->inputFileField()->hasFocus(); }, 2000));
    QStringList forward{name(QApplication::focusWidget())};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << name(QApplication::focusWidget());
    }
    EXPECT_EQ(forward, expected);
    // Shift+Tab starts where the forward walk ended; reversed, the names must give the same list,
    // so the order holds both ways.
    QStringList backward{name(QApplication::focusWidget())};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << name(QApplication::focusWidget());
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected);
    // The same after a theme change rebuilds the small buttons.
    window->BuildOptionButtons();
    window->inputFileField()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(name(QApplication::focusWidget()), "OptionButton1");
}

TEST_F(WholeFoldersWindowTest, DropsAreJudgedByTheDragItself) {
    const QString texture = Put("in/a.dds", DdsDxt1(TestPicture(16, 16)));
    const QString other = Put("in/b.dds", DdsDxt1(TestPicture(16, 16)));
    // A .png name with text content: it must be refused by its name alone, as neither a texture
    // nor a folder.
    const QString png = Put("in/x.png", "not a texture");
    const QString folder = dir.path() + "/out";
    QDir().mkpath(folder);
    // The status is set first, so the messages checked below can only come from the drags.
    window->SetStatusText("Ready");

    // Refused: the source is told, the status bar says why, nothing lights up.
    EXPECT_FALSE(Drag(window->inputFileField(), {QUrl::fromLocalFile(png)}));
    EXPECT_EQ(window->StatusText(), "Not taken: x.png is neither a .dds texture nor a folder");
    // The highlight may not exist yet; either that or being hidden counts as not lit.
    EXPECT_TRUE(!window->dropHighlight() || !window->dropHighlight()->isVisible());
    // A web address is refused with its own message, since it is not a file on disk.
    EXPECT_FALSE(Drag(window->convertButton(), {QUrl("http://example.org/a.dds")}));
    EXPECT_EQ(window->StatusText(), "Not taken: drop .dds textures or folders from a file manager");
    EXPECT_FALSE(DropOn(window->inputFileField(), {QUrl::fromLocalFile(png)}));
    EXPECT_TRUE(window->inputFileField()->text().isEmpty());

    // A texture anywhere lights up the input field while it is dragged over.
    EXPECT_TRUE(Drag(window->outputFormatList(), {QUrl::fromLocalFile(texture)}));
    ASSERT_TRUE(window->dropHighlight());
    EXPECT_TRUE(window->dropHighlight()->isVisible());
    EXPECT_TRUE(window->dropHighlight()->geometry().contains(window->inputFileField()->geometry()));
    // A leave must hide the highlight again.
    QDragLeaveEvent gone;
    QApplication::sendEvent(window.get(), &gone);
    EXPECT_FALSE(window->dropHighlight()->isVisible());

    // One folder over the folder list is the output folder; the input stays.
    EXPECT_TRUE(Drag(window->outputFolderList(), {QUrl::fromLocalFile(folder)}));
    EXPECT_TRUE(
        window->dropHighlight()->geometry().contains(window->outputFolderList()->geometry()));
    // The dropped folder becomes the current output folder, with a trailing slash added, and heads
    // the tab-separated list of recent output folders.
    EXPECT_TRUE(DropOn(window->outputFolderList(), {QUrl::fromLocalFile(folder)}));
    EXPECT_EQ(window->outputFolderList()->currentText(), folder + "/");
    EXPECT_EQ(settings.recentOutFolders.section('\t', 0, 0), folder + "/");
    EXPECT_TRUE(window->inputFileField()->text().isEmpty());
    EXPECT_FALSE(window->dropHighlight()->isVisible());
    // The same folder over the input field is an input.
    EXPECT_TRUE(DropOn(window->inputFileField(), {QUrl::fromLocalFile(folder)}));
    EXPECT_EQ(window->InputPaths(), QStringList{folder + "/"});

    // A mixed drop takes what converts and names what it left out.
    EXPECT_TRUE(
        DropOn(window->inputFileField(), {QUrl::fromLocalFile(texture), QUrl::fromLocalFile(png),
                                          QUrl::fromLocalFile(other)}));
    EXPECT_EQ(window->StatusText(), "Left out, neither a .dds texture nor a folder: x.png");
    EXPECT_EQ(window->inputFileField()->text(), texture + " and 1 more");
    EXPECT_EQ(window->inputFileField()->toolTip(), texture + "\n" + other);
    EXPECT_EQ(window->outputFolderList()->currentText(), folder + "/"); // chosen before

    // Editing the summary makes it a typed path, and says so.
    window->inputFileField()->setFocus();
    // One Backspace edits the summary text, which replaces the two inputs with the typed path: the
    // tooltip is cleared and only one input remains.
    QTest::keyClick(window->inputFileField(), Qt::Key_Backspace);
    EXPECT_EQ(window->StatusText(), "The list of 2 inputs gave way to the typed path");
    EXPECT_TRUE(window->inputFileField()->toolTip().isEmpty());
    EXPECT_EQ(window->InputPaths().size(), 1);
}

TEST_F(WholeFoldersWindowTest, WindowsOpenInsideTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect room = screen->availableGeometry();
    // A place saved on a larger screen, beyond this one.
    Settings big;
    ResetSettings(big, false);
    // A saved place beyond the right and bottom edges and 500 pixels wider than the screen;
    // FitWindowToScreen is applied before the window is built from these settings.
    big.x = room.right() + 400, big.y = room.bottom() + 300, big.width = room.width() + 500;
    FitWindowToScreen(big, room);
    RunState st;
    ResetRunState(st);
    // A second main window with its own run state, built from the moved settings; its frame and
    // the convert button's far corner must both end up on the screen.
    MainWindow far(big, st);
    far.FinishSetup();
    QApplication::processEvents();
    EXPECT_TRUE(room.contains(far.frameGeometry())) << far.frameGeometry().x();
    EXPECT_TRUE(
        room.contains(far.convertButton()->mapToGlobal(far.convertButton()->rect().bottomRight())));

    // Dialogs placed beside a window in a corner, or anywhere else, are moved
    // on and, when larger than the screen, shrunk.
    window->move(room.topLeft() + QPoint(20, 20));
    struct Case {
        QPoint at;
        QSize size;
    };
    // Positions off the top-left, past the right edge and near the bottom, and a dialog larger
    // than the screen both ways; after showing, each must lie inside the available area.
    const Case cases[] = {{{-26, -26}, {300, 200}},
                          {{room.right() + 50, 40}, {300, 200}},
                          {{100, room.bottom() - 10}, {300, 200}},
                          {{-500, -500}, {room.width() + 300, room.height() + 300}}};
    for (const Case& c : cases) {
        QDialog dialog(window.get());
        dialog.resize(c.size);
        dialog.move(c.at);
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(room.contains(dialog.frameGeometry())) << c.at.x() << "," << c.at.y();
    }
    // The preferences dialog must fit on the screen as well.
    PreferencesDialog preferences(window.get(), settings, 0);
    preferences.show();
    QApplication::processEvents();
    EXPECT_TRUE(room.contains(preferences.frameGeometry()));
}

TEST_F(WholeFoldersWindowTest, ThePreviewFollowsTypingAndAgreesWithInfo) {
    const QString input = Put("tex/pic.dds", DdsDxt1(TestPicture(24, 20)));
    // Only the first 200 bytes of a 64x64 texture, so the file is shorter than its header
    // describes.
    const QString cut = Put("tex/cut.dds", DdsDxt1(TestPicture(64, 64)).left(200));
    SetOutput(dir.path() + "/out");
    // The preview is opened before any input, so it shows the empty text.
    window->Dispatch(kCommandPreview);
    WaitForPreview();
    PreviewWindow* preview = window->previewWindow();
    EXPECT_EQ(preview->pictureLabel()->text(), GetText("Dialog", "Preview Empty"));
    // Typed, not dropped or chosen: shown once the typing pauses.
    window->inputFileField()->setFocus();
    // The path is typed key by key; the preview shows it only once typing pauses, so the wait
    // allows up to 5 seconds.
    QTest::keyClicks(window->inputFileField(), input);
    ASSERT_TRUE(WaitUntil([&] { return !preview->Picture().isNull(); }, 5000));
    EXPECT_EQ(preview->Picture().size(), QSize(24, 20));
    // The info line gives the size, the encoded byte count in the locale's number format, and the
    // output path built from the output folder and the input name with .jpg.
    EXPECT_EQ(preview->infoLabel()->text(),
              QString("24 x 20 pixels, %1 bytes, would be written as %2")
                  .arg(QLocale().toString(qlonglong(preview->Result().encoded.size())),
                       dir.path() + "/out/pic.jpg"));

    QString reason;
    // The engine is null when it cannot be loaded, and the reason says why.
    const EngineApi* engine = Engine(&reason);
    ASSERT_TRUE(engine) << reason.toStdString();
    struct Case {
        const char* name;
        QString path;
        std::function<void(Settings&)> set;
        bool converts;
    };
    // A level and a layer beyond what the 24x20 texture holds, and the cut file, must each fail.
    const Case cases[] = {
        {"plain", input, [](Settings&) {}, true},
        {"a level past the last", input, [](Settings& s) { s.ddsMipLevel = 20; }, false},
        {"an item past the last", input, [](Settings& s) { s.ddsLayer = 3; }, false},
        {"cut short", cut, [](Settings&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are reset each time so that one case's change does not carry into the next.
        ResetSettings(settings, false);
        c.set(settings);
        window->AcceptInputFile(c.path);
        WaitForPreview();
        // The flag starts opposite to the expected value, so the check proves describeTexture
        // wrote it.
        bool converts = !c.converts;
        const QStringList info = engine->describeTexture(c.path, settings, &converts);
        EXPECT_EQ(converts, c.converts);
        // The preview's description must be exactly the engine's lines joined by newlines, so the
        // two agree.
        EXPECT_EQ(preview->descriptionLabel()->text(), info.join('\n'));
        EXPECT_EQ(preview->Picture().isNull(), !c.converts);
        if (!c.converts) {
            EXPECT_TRUE(info.last().endsWith(preview->Result().failure))
                << info.last().toStdString();
            EXPECT_EQ(preview->pictureLabel()->text(), preview->Result().failure);
            EXPECT_TRUE(preview->infoLabel()->text().isEmpty());
        }
        // One figure of the file's bytes, named as such; only the reason
        // speaks of bytes expected, those of the chosen picture.
        EXPECT_EQ(info.filter(QRegularExpression("^  file bytes: \\d+, the header describes \\d+$"))
                      .size(),
                  1);
        EXPECT_EQ(info.filter("expected").size(), c.path == cut ? 1 : 0);
    }
}

TEST_F(WholeFoldersWindowTest, ThePreviewZoomsInWholeTexels) {
    QImage small(24, 20, QImage::Format_ARGB32);
    // Red grows with x (up to 230), green with y (up to 228), and blue alternates like a
    // checkerboard, so any two neighbouring texels differ and smoothing would show.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x)
            small.setPixel(x, y, qRgb(x * 10, y * 12, (x + y) % 2 ? 255 : 0));
    const QString input = Put("tex/small.dds", DdsBgra32(small));
    SetOutput(dir.path() + "/out");
    settings.jpgQuality = 100;
    window->AcceptInputFile(input);
    window->Dispatch(kCommandPreview);
    WaitForPreview();
    PreviewWindow* preview = window->previewWindow();
    QComboBox* zoom = preview->zoomList();
    QStringList items;
    for (int i = 0; i < zoom->count(); ++i)
        items << zoom->itemText(i);
    // The zoom items' data holds the factors 1, 2, 4 and 8, found below with findData.
    EXPECT_EQ(items, (QStringList{"Fit", "1:1", "2x", "4x", "8x"}));
    const QImage picture = preview->Picture().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(preview->ZoomedPicture().size(), QSize(24, 20)); // fit never enlarges
    // Integer division maps each screen pixel to its texel: at factor 4, screen columns 0 to 3 all
    // must show texel column 0.
    for (int factor : {1, 2, 4, 8}) {
        zoom->setCurrentIndex(zoom->findData(factor));
        const QImage shown = preview->ZoomedPicture().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(24, 20) * factor) << factor;
        // Every screen pixel is its texel's colour: no smoothing.
        bool same = true;
        for (int y = 0; y < shown.height() && same; ++y)
            for (int x = 0; x < shown.width() && same; ++x)
                same = shown.pixel(x, y) == picture.pixel(x / factor, y / factor);
        EXPECT_TRUE(same) << factor;
    }
    // A large picture zooms less rather than holding more than 16 million pixels.
    window->AcceptInputFile(Put("tex/large.dds", DdsDxt1(TestPicture(1024, 512))));
    WaitForPreview();
    EXPECT_EQ(preview->ZoomedPicture().size(), QSize(4096, 2048));
    // Index 0 is "Fit", as listed above.
    zoom->setCurrentIndex(0);
}

TEST_F(WholeFoldersWindowTest, ACheckerboardShowsWhereAlphaBecameTheBackground) {
    QImage see(16, 16, QImage::Format_ARGB32);
    // Every pixel has alpha 60 of 255; the second texture has no alpha channel at all.
    see.fill(qRgba(200, 40, 40, 60));
    const QString alpha = Put("tex/alpha.dds", DdsBgra32(see));
    const QString opaque = Put("tex/opaque.dds", DdsRgb24(TestPicture(16, 16)));
    SetOutput(dir.path() + "/out");
    window->AcceptInputFile(alpha);
    window->Dispatch(kCommandPreview);
    PreviewWindow* preview = window->previewWindow();
    struct Case {
        QString path;
        int8_t mode;
        bool checkered;
    };
    // The checkerboard must show only for a texture with alpha under the background mode, not when
    // alpha is dropped or the texture is opaque.
    const Case cases[] = {{alpha, kDdsAlphaBackground, true},
                          {alpha, kDdsAlphaDrop, false},
                          {opaque, kDdsAlphaBackground, false}};
    for (const Case& c : cases) {
        settings.ddsAlpha = c.mode;
        window->AcceptInputFile(c.path);
        // Each case applies the changed settings to the open preview, as Preferences closed with
        // OK would.
        window->ApplyPreferences(-1);
        WaitForPreview();
        EXPECT_EQ(preview->Checkered(), c.checkered) << c.path.toStdString() << int(c.mode);
    }
}
