// Takes screenshots of the main window as a user sees it: empty, with a file
// chosen, during a conversion and after it; then every page of the preferences
// dialog (with the frame and the text watermark switched on, so their rows
// show); then a folder run stopped with its button, the preview zoomed on a
// small texture, and the window brought back from a place beyond a small
// screen. Run it on a real display or under Xvfb:
//
//   xvfb-run -s "-screen 0 800x600x24" build/tests/tarvix_window_shots OUT-FOLDER INPUT.dds

#include "DdsBuilder.h"
#include "TestSupport.h"
#include "core/StringTable.h"
#include "request/ConversionRequest.h"
#include "settings/Settings.h"
#include "theme/Themes.h"
#include "ui/Icons.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesDialog.h"
#include "ui/PreviewWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/Reach.h"
#include "ui/SmallWindows.h"
#include "ui/WindowedState.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace tarvix;
using namespace tarvix::test;

namespace {

void Settle(int ms = 150) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Shoot(const QString& path, QWidget* fallback) {
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        shot = fallback->grab();
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ApplicationIcon());
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT-FOLDER INPUT.dds\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString input = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    LoadStringTable();
    LoadBuiltinIcons();
    KeepWindowsOnScreen();
    Settings settings;
    ResetSettings(settings, false, QSize(800, 480));
    settings.x = 20;
    settings.y = 20;
    settings.width = 560;
    // A slow edit so the progress window is seen at work.
    settings.doImageResize = 1;
    settings.imageWidth = settings.imageHeight = 400;
    settings.imageWidthUnit = settings.imageHeightUnit = 1;
    settings.imageResizeAlgorithm = 5;
    RunState state;
    ResetRunState(state);
    MainWindow window(settings, state);
    window.FinishSetup();
    Settle();
    Shoot(out + "/1-empty.png", &window);

    window.AcceptInputFile(input);
    Settle();
    Shoot(out + "/2-file-chosen.png", &window);

    bool during = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
        if (!progress) return;
        if (!during && !progress->okButton()->isEnabled() && !progress->label()->text().isEmpty()) {
            during = true;
            QApplication::processEvents();
            Shoot(out + "/3-converting.png", progress);
        } else if (progress->okButton()->isEnabled()) {
            watch.stop();
            Settle(100);
            Shoot(out + "/4-converted.png", progress);
            progress->okButton()->click();
        }
    });
    watch.start();
    window.Dispatch(kCommandConvert);
    Settle();
    Shoot(out + "/5-after.png", &window);

    // The preview beside the window, with a frame and a resize to see.
    settings.doFrame = 1;
    window.Dispatch(kCommandPreview);
    window.previewWindow()->move(60, 60);
    for (int i = 0; i < 100 && window.previewWindow()->Working(); ++i)
        Settle(20);
    Settle(100);
    Shoot(out + "/5-preview.png", window.previewWindow());
    window.previewWindow()->hide();
    settings.doFrame = 0;

    // The main window with each delivered theme at each icon size.
    const QList<ThemeEntry> themes = ListThemes();
    window.SetThemes(themes);
    for (const ThemeEntry& theme : themes)
        for (int size = 0; size < 3; ++size) {
            settings.uiTheme = theme.id;
            settings.uiSize = size;
            window.ApplyPreferences(-1, InterfaceReload::Theme);
            Settle(100);
            Shoot(QStringLiteral("%1/7-theme-%2-%3.png").arg(out, theme.id).arg(size), &window);
        }

    settings.doFrame = 1;
    settings.doWatermark = 1;
    settings.doImageRotation = 1;
    PreferencesDialog dialog(&window, settings);
    dialog.move(60, 60);
    dialog.show();
    for (int page = 0; page < 9; ++page) {
        dialog.ShowPage(page);
        Settle(100);
        Shoot(QStringLiteral("%1/6-preferences-%2.png").arg(out).arg(page), &dialog);
    }
    // The Input page's rows below its fold.
    dialog.ShowPage(2);
    Settle(100);
    for (QScrollArea* area : dialog.findChildren<QScrollArea*>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle(100);
    Shoot(out + "/6-preferences-2-end.png", &dialog);
    // The small windows.
    const OpenUrl nowhere = [](const QUrl&) { return true; };
    AboutWindow about(&window, nowhere);
    about.move(60, 60);
    about.show();
    Settle(100);
    Shoot(out + "/8-about.png", &about);
    about.hide();
    CustomConverterDialog finder(&window, nowhere);
    finder.move(60, 60);
    finder.show();
    Settle(100);
    Shoot(out + "/8-converter.png", &finder);
    finder.hide();
    UninstallDialog uninstall(nowhere);
    uninstall.move(60, 60);
    uninstall.show();
    Settle(100);
    Shoot(out + "/8-uninstall.png", &uninstall);
    uninstall.hide();
    dialog.hide();
    settings.doFrame = settings.doWatermark = settings.doImageRotation = 0;

    // A folder run stopped with its button: running, the question, the outcome.
    QTemporaryDir work;
    QDir().mkpath(work.path() + "/folder");
    QDir().mkpath(work.path() + "/out");
    for (int i = 0; i < 8; ++i)
        QFile::copy(input, QStringLiteral("%1/folder/t%2.dds").arg(work.path()).arg(i));
    settings.jobs = 1;
    window.inputFileField()->setText(work.path() + "/folder");
    window.outputFolderList()->addItem(work.path() + "/out");
    window.outputFolderList()->setCurrentIndex(window.outputFolderList()->count() - 1);
    int step = 0;
    QTimer stopper;
    stopper.setInterval(5);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* progress = qobject_cast<ProgressWindow*>(modal);
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (step == 0 && progress && !progress->label()->text().isEmpty()) {
            step = 1;
            Settle(50);
            Shoot(out + "/9-folder-running.png", progress);
            // Pressed from the event loop: the question it opens waits in a
            // loop of its own, and this timer does not fire inside itself.
            QTimer::singleShot(0, progress->okButton(), &QPushButton::click);
        } else if (step == 1 && box) {
            step = 2;
            Settle(50);
            Shoot(out + "/9-folder-ask.png", box);
            box->button(QMessageBox::Yes)->click();
        } else if (step == 2 && progress && progress->Finished()) {
            step = 3;
            Settle(100);
            Shoot(out + "/9-folder-stopped.png", progress);
            progress->okButton()->click();
        }
    });
    stopper.start();
    window.Dispatch(kCommandConvert);
    stopper.stop();
    settings.doImageResize = 0;

    // The preview of a 24 x 20 texture at 8x.
    const QString small = work.path() + "/small.dds";
    WriteBytes(small, DdsBgra32(TestPicture(24, 20)));
    window.AcceptInputFile(small);
    window.Dispatch(kCommandPreview);
    window.previewWindow()->move(60, 60);
    window.previewWindow()->zoomList()->setCurrentIndex(4);
    for (int i = 0; i < 100 && window.previewWindow()->Working(); ++i)
        Settle(20);
    Settle(100);
    Shoot(out + "/9-preview-zoom.png", window.previewWindow());
    window.previewWindow()->hide();
    window.hide();

    // Saved on a larger screen, beyond this one: brought back whole.
    Settings far = settings;
    far.x = 1400;
    far.y = 900;
    far.width = 700;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        FitWindowToScreen(far, screen->availableGeometry());
    RunState farState;
    ResetRunState(farState);
    MainWindow moved(far, farState);
    moved.FinishSetup();
    Settle(200);
    Shoot(out + "/9-main-window-moved-on.png", &moved);
    return 0;
}
