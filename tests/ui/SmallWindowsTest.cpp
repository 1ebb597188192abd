// About, the converter finder, the uninstall dialog, the Help links and the
// screenshot start, driven on the offscreen platform.

#include "ui/SmallWindows.h"

#include "GuiSupport.h"
#include "TestSupport.h"
#include "request/ConversionRequest.h"
#include "ui/MainWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Each test gets a fresh main window over reset settings and run state. Its URL opener is
// replaced, so every URL the window would hand to the desktop is recorded in opened instead.
class SmallWindowsTest : public ::testing::Test {
protected:
    Settings settings;
    RunState state;
    std::unique_ptr<MainWindow> window;
    // URLs passed to openUrl, in the order the window asked for them; tests clear it before each
    // case they count.
    QList<QUrl> opened;

    void SetUp() override {
        ResetSettings(settings, false);
        ResetRunState(state);
        window = std::make_unique<MainWindow>(settings, state);
        window->FinishSetup();
        // Returning true tells the window the open succeeded, so no failure message follows;
        // ADesktopWithoutAHandlerIsSaid swaps in one that returns false.
        window->openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
    }
    void TearDown() override {
        // The window goes first, then the variables some tests set, so the next test starts with
        // neither override in place.
        window.reset();
        qunsetenv("TARVIX_DATA_DIR");
        qunsetenv("TARVIX_WEB_SITE");
    }
    // Runs a command whose dialog is modal; act works on the dialog once open.
    template <typename Dialog>
    void WithDialog(CommandId command, std::function<void(Dialog&)> act) {
        // A modal dialog runs its own event loop inside Dispatch, so the action is queued first
        // with a zero timer. It fires inside that loop, waits until the dialog is the active modal
        // widget and then works on it. The [&] capture stays valid because Dispatch does not
        // return before the dialog is closed.
        QTimer::singleShot(0, [&] {
            WaitUntil([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); });
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // ASSERT_NE only leaves this lambda, but the failure is still recorded against the
            // test.
            ASSERT_NE(d, nullptr);
            act(*d);
        });
        window->Dispatch(command);
    }
};

// Sends only a key press, no release, straight to the target; that is enough for the Tab, Return
// and Escape handling these tests drive.
void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace

TEST_F(SmallWindowsTest, AboutWindowLinksAndKeys) {
    WithDialog<AboutWindow>(kCommandAbout, [&](AboutWindow& about) {
        EXPECT_EQ(about.windowTitle(), "About...");
        EXPECT_EQ(about.size(), QSize(360, 240));
        EXPECT_TRUE(about.isModal());
        EXPECT_TRUE(about.webLink()->text().contains("color:#0000ff"));
        // Each link is activated with an empty string, yet the expected URLs are recorded below,
        // so the window opens its own fixed addresses rather than the text it is passed.
        Q_EMIT about.webLink()->linkActivated(QString());
        Q_EMIT about.mailLink()->linkActivated(QString());
        EXPECT_TRUE(about.isVisible()); // links keep it open
        const QStringList texts = [&] {
            QStringList all;
            for (QLabel* l : about.findChildren<QLabel*>())
                all << l->text();
            return all;
        }();
        EXPECT_TRUE(texts.contains("Orvella DDS to JPG 2.7"));
        EXPECT_TRUE(texts.contains("Web:"));
        EXPECT_TRUE(texts.contains("E-mail:"));
        // Tab reaches both links from the OK button.
        QSet<QWidget*> reached;
        // Focus moves only inside the active window, so on the offscreen platform the dialog is
        // made active by hand and OK's focus is awaited before tabbing.
        QApplication::setActiveWindow(&about);
        about.okButton()->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return about.okButton()->hasFocus(); }, 2000));
        // Three Tab presses from OK visit up to three widgets; both links must be among them, in
        // whatever order the focus chain runs.
        for (int i = 0; i < 3; ++i) {
            // Falls back to the dialog itself when nothing has focus, so the key is never sent to
            // null.
            Key(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        EXPECT_TRUE(reached.contains(about.webLink()) && reached.contains(about.mailLink()));
        about.okButton()->setFocus();
        // Return on the focused OK button closes the dialog, which lets Dispatch return.
        Key(&about, Qt::Key_Return);
    });
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("http://orvella.example"));
    EXPECT_EQ(opened[1], QUrl("mailto:support@orvella.example"));
    // Escape alone must close the dialog too, and the main window must be enabled again once the
    // modal dialog is gone.
    WithDialog<AboutWindow>(kCommandAbout,
                            [&](AboutWindow& about) { Key(&about, Qt::Key_Escape); });
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(SmallWindowsTest, FindAConverter) {
    // Cleaning keeps only ASCII letters and digits: the dot, dash, space, accented letter and
    // question mark are dropped, leaving DDS2.
    EXPECT_EQ(KeepAlphanumeric(".DDS-2 ü?"), "DDS2");
    struct Case {
        QString from, to, url;
    };
    // The expected paths show the cleaned values lowercased and cut to six characters: ".DDS"
    // becomes dds, and "a.b.c.d.e.f.g.h" loses its dots to abcdefgh and then its tail to abcdef.
    const QList<Case> cases = {
        {".DDS", "jpeg", "http://orvella.example/find/dds-jpeg/"},
        {"a.b.c.d.e.f.g.h", "png", "http://orvella.example/find/abcdef-png/"},
    };
    for (const Case& c : cases) {
        opened.clear();
        WithDialog<CustomConverterDialog>(kCommandCustomConverter, [&](CustomConverterDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Find a File Converter");
            EXPECT_TRUE(d.fromField()->text().isEmpty());
            EXPECT_TRUE(d.searchButton()->isDefault());
            d.fromField()->setText(c.from);
            d.toField()->setText(c.to);
            // The search button is the default, so Return in a field triggers it, and the search
            // both opens the URL and closes the dialog.
            Key(d.toField(), Qt::Key_Return); // Return searches
        });
        // The streamed source value names the failing case in the output.
        ASSERT_EQ(opened.size(), 1) << c.from.toStdString();
        EXPECT_EQ(opened[0], QUrl(c.url));
    }
    // Nothing left after cleaning: the warning, and the dialog stays.
    opened.clear();
    WithDialog<CustomConverterDialog>(kCommandCustomConverter, [&](CustomConverterDialog& d) {
        // Four question marks clean to an empty string, which counts as an unfilled field even
        // though the raw text is not empty.
        d.fromField()->setText("????");
        d.toField()->setText("jpg");
        {
            // Scoped so the closer answers only the warning raised by this click, and its record
            // is checked before Escape closes the dialog.
            MessageBoxCloser closer;
            d.searchButton()->click();
            EXPECT_EQ(closer.seen.count, 1);
            EXPECT_EQ(closer.seen.text, "Please, fill all required fields and try again!");
        }
        EXPECT_TRUE(d.isVisible());
        Key(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SmallWindowsTest, UninstallOpensThePageOnlyWhenChecked) {
    // Run once with the box left checked and once unchecked; Next closes the dialog either way,
    // and only the checked run may open the page.
    for (bool checked : {true, false}) {
        opened.clear();
        // The comma expression appends the URL and then yields true as the opener's success.
        UninstallDialog dialog([&](const QUrl& url) { return opened << url, true; });
        EXPECT_EQ(dialog.windowTitle(), "Uninstall");
        EXPECT_EQ(dialog.checkBox()->text(), "Full Uninstall - Visit Uninstall Center");
        EXPECT_TRUE(dialog.checkBox()->isChecked());
        dialog.show();
        dialog.checkBox()->setChecked(checked);
        dialog.nextButton()->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(opened, checked
                              ? QList<QUrl>{QUrl("http://orvella.example/tarvix/uninstall.html")}
                              : QList<QUrl>{});
    }
    // Closing through the close box is not Next, so the page stays unopened even though the box
    // starts checked.
    opened.clear();
    UninstallDialog closed([&](const QUrl& url) { return opened << url, true; });
    closed.show();
    closed.close(); // the close box
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SmallWindowsTest, HelpLinks) {
    window->Dispatch(kCommandHomepage);
    window->Dispatch(kCommandFeedback);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl("http://orvella.example/tarvix/"));
    // Compared in encoded form, so the subject's spaces must appear as %20.
    EXPECT_EQ(opened[1].toEncoded(),
              "mailto:support@orvella.example?subject=Orvella%20DDS%20to%20JPG%202.7%20Feedback");

    // The manual: opened when it is there; when it is not, a message says
    // where it was looked for.
    QTemporaryDir data;
    // The manual is looked up under this data folder, which starts empty, so the first Manual
    // command finds nothing to open.
    qputenv("TARVIX_DATA_DIR", QFile::encodeName(data.path()));
    opened.clear();
    const QString manual = data.path() + "/manual/index.html";
    {
        MessageBoxCloser closer;
        window->Dispatch(kCommandManual);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(closer.seen.count, 1);
        // The message's last line is the full path that was searched, after a line break.
        EXPECT_TRUE(closer.seen.text.endsWith("\n" + manual)) << closer.seen.text.toStdString();
    }
    // With the file now in place, the same command opens it as a local file URL and shows no
    // message.
    QDir(data.path()).mkpath("manual");
    ASSERT_TRUE(WriteBytes(manual, "<html></html>"));
    {
        MessageBoxCloser closer;
        window->Dispatch(kCommandManual);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(manual));
        EXPECT_EQ(closer.seen.count, 0);
    }
}

// Where the desktop has no handler, a message names what could not be opened
// instead of nothing happening at all.
TEST_F(SmallWindowsTest, ADesktopWithoutAHandlerIsSaid) {
    QTemporaryDir data;
    qputenv("TARVIX_DATA_DIR", QFile::encodeName(data.path()));
    QDir(data.path()).mkpath("manual");
    const QString manual = data.path() + "/manual/index.html";
    ASSERT_TRUE(WriteBytes(manual, "<html></html>"));
    // Returning false tells the window the desktop could not open the URL.
    window->openUrl = [this](const QUrl& url) {
        opened << url;
        return false;
    };
    struct Case {
        std::function<void()> act;
        QString named;
    };
    // The folder is never created and keeps its trailing slash; the message must name it exactly
    // as passed.
    const QString folder = data.path() + "/out/";
    // Covers the manual command, a folder opened through OpenPlace and a web page; in each, the
    // name sits on its own line of the message.
    const Case cases[] = {
        {[&] { window->Dispatch(kCommandManual); }, manual},
        {[&] { window->OpenPlace(QUrl::fromLocalFile(folder)); }, folder},
        {[&] { window->Dispatch(kCommandHomepage); }, "http://orvella.example/tarvix/"},
    };
    for (const Case& c : cases) {
        // A fresh closer per case, so each count reflects only that case's message.
        MessageBoxCloser closer;
        c.act();
        EXPECT_EQ(closer.seen.count, 1) << c.named.toStdString();
        EXPECT_TRUE(closer.seen.text.contains("\n" + c.named + "\n"))
            << closer.seen.text.toStdString();
    }
}

TEST_F(SmallWindowsTest, ScreenshotsIntoAFolder) {
    QTemporaryDir folder;
    Settings s;
    ResetSettings(s, false);
    RunState st;
    ResetRunState(st);
    // The spaces around the path are trimmed before use, since both pictures are found inside the
    // folder.
    TakeScreenshots(" " + folder.path() + " ", s, st);
    // Two JPEGs are expected: the full picture and a smaller copy whose name ends in x.
    const JpegInfo big = InspectJpeg(folder.path() + "/tarvix1.jpg");
    const JpegInfo small = InspectJpeg(folder.path() + "/tarvix1x.jpg");
    ASSERT_TRUE(big.ok);
    ASSERT_TRUE(small.ok);
    EXPECT_EQ(big.width, 510);
    EXPECT_EQ(big.height, 260);
    EXPECT_EQ(small.width, 180);
    EXPECT_EQ(small.height, 92); // 180 x 260 / 510 = 91.8
    // The big picture's quantisation table must equal the one the test support builds for 90.
    EXPECT_EQ(big.luminanceTable, ExpectedLuminanceTable(90));
    // Hidden files are counted as well, so exactly the two pictures were written and nothing else.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Taking screenshots also switches the run state into screenshot mode.
    EXPECT_EQ(st.runMode, RunMode::Screenshot);

    // A folder that is not there, or a file: nothing.
    TakeScreenshots(folder.path() + "/missing", s, st);
    ASSERT_TRUE(WriteBytes(folder.path() + "/file", "x"));
    TakeScreenshots(folder.path() + "/file", s, st);
    // The missing folder is not created by the call.
    EXPECT_FALSE(QFile::exists(folder.path() + "/missing"));
    // Three files: the two pictures from before plus the one written here, so neither failing call
    // added pictures.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
