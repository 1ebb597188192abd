/*
 * Previews converting the first selected input in a non-modal window while the work runs on a
 * worker thread. Request records the job in last_ and in the single pending_ slot; StartNext hands
 * it to a std::thread calling the engine's previewFile and describeTexture, and the result is
 * posted back to the window's thread into Finished. Finished drops a result when a newer job
 * waits, otherwise fills the description, surface list and background and keeps the picture, which
 * ShowPicture scales for the chosen zoom. MainWindow::ShowPreview and RefreshPreview build the
 * request from the main window's choices; ShowText puts a message in place of the picture.
 */
#include "ui/PreviewWindow.h"

#include "core/AppInfo.h"
#include "core/FormatRegistry.h"
#include "core/StringTable.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "request/InputSelection.h"
#include "settings/Vocabulary.h"
#include "ui/MainWindow.h"
#include "ui/ProgressWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvix {
namespace {

// Looks a key up in the string table's "Dialog" section.
QString Dlg(const char* key) {
    return GetText(QStringLiteral("Dialog"), QString::fromLatin1(key));
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(Dlg("Preview"));
    // Beside the main window, which stays usable.
    setModal(false);
    setWindowFlag(Qt::Window);
    resize(560, 460);
    setMinimumSize(320, 240);
    auto* layout = new QVBoxLayout(this);
    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignCenter);
    area_->setBackgroundRole(QPalette::Dark);
    view_ = new QLabel;
    view_->setObjectName(QStringLiteral("PreviewPicture"));
    view_->setAlignment(Qt::AlignCenter);
    view_->setWordWrap(true);
    area_->setWidget(view_);
    // The label resizes with the scroll area, so a picture smaller than the view sits centred,
    // while a larger one makes the area scroll.
    area_->setWidgetResizable(true);
    layout->addWidget(area_, 1);
    auto* row = new QHBoxLayout;
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("PreviewInfo"));
    info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(info_, 1);
    auto* zoomCaption = new QLabel(Dlg("Zoom"), this);
    zoom_ = new QComboBox(this);
    zoom_->setObjectName(QStringLiteral("PreviewZoom"));
    // Item data 0 marks fitting to the window; the other items carry their whole-number zoom
    // factor, read back in ShowPicture.
    zoom_->addItem(Dlg("Zoom Fit"), 0);
    for (int factor : {1, 2, 4, 8})
        zoom_->addItem(factor == 1 ? QStringLiteral("1:1") : QStringLiteral("%1x").arg(factor),
                       factor);
    zoomCaption->setBuddy(zoom_);
    row->addWidget(zoomCaption);
    row->addWidget(zoom_);
    layout->addLayout(row);
    // A texture of several surfaces (items, faces, levels) is browsed here.
    surfaceRow_ = new QWidget(this);
    auto* surfaceLayout = new QHBoxLayout(surfaceRow_);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    auto* surfaceCaption = new QLabel(Dlg("Preview Surface"), surfaceRow_);
    surfaces_ = new QComboBox(surfaceRow_);
    surfaces_->setObjectName(QStringLiteral("PreviewSurface"));
    surfaceCaption->setBuddy(surfaces_);
    surfaceLayout->addWidget(surfaceCaption);
    surfaceLayout->addWidget(surfaces_, 1);
    surfaceRow_->hide();
    layout->addWidget(surfaceRow_);
    // activated fires only on a user's choice, not on the programmatic updates in Finished; the
    // last request runs again for the picked surface index.
    connect(surfaces_, &QComboBox::activated, this, [this](int index) {
        if (last_) Request(last_->request, last_->input, index);
    });
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("PreviewDescription"));
    description_->setWordWrap(true);
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(description_);
    // Changing the zoom only rescales the picture already held; no new conversion runs.
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { ShowPicture(); });
    // The room for the picture changes with the window and with the lines below it.
    area_->viewport()->installEventFilter(this);
}

// The join waits for a conversion still running, so the thread never outlives the window it
// captured; its posted call has this window as context, and Qt drops it once the window is gone.
PreviewWindow::~PreviewWindow() {
    pending_.reset();
    if (worker_.joinable()) worker_.join();
}

void PreviewWindow::Request(std::shared_ptr<const ConversionRequest> request, const QString& input,
                            int surface) {
    // last_ keeps the latest job for surface changes and for the alpha check in Finished; pending_
    // holds only one job, so requests made during a run replace each other and only the newest
    // runs next.
    last_ = Job{request, input, surface};
    pending_ = Job{std::move(request), input, surface};
    // running_ is cleared only in Finished, so while a conversion runs the new job waits in
    // pending_.
    if (!running_) StartNext();
    // A picture already on screen stays until the new one arrives; the working text appears only
    // when there is none.
    if (picture_.isNull()) view_->setText(Dlg("Preview Working"));
}

// Clears the queued and remembered jobs with every shown result. Shown is emitted here only when
// no conversion is in flight; otherwise Finished emits it.
void PreviewWindow::ShowText(const QString& text) {
    pending_.reset();
    picture_ = QImage();
    shown_ = QImage();
    result_ = PreviewPicture();
    view_->setPixmap(QPixmap());
    view_->setWordWrap(true);
    view_->setText(text);
    info_->clear();
    description_->clear();
    last_.reset();
    surfaceRow_->hide();
    if (!running_) Q_EMIT Shown();
}

void PreviewWindow::StartNext() {
    if (!pending_) return;
    // The previous thread has to be joined before worker_ is reassigned, since assigning to a
    // joinable std::thread terminates the program.
    if (worker_.joinable()) worker_.join();
    QString reason;
    const EngineApi* engine = Engine(&reason);
    // With no engine the job is dropped and the reason is shown instead.
    if (!engine) {
        pending_.reset();
        ShowText(QStringLiteral("The conversion engine could not be loaded: ") + reason);
        return;
    }
    // The job moves into the thread's lambda, and its shared pointer keeps the request alive while
    // the thread reads it.
    Job job = std::move(*pending_);
    pending_.reset();
    running_ = true;
    worker_ = std::thread([this, engine, job = std::move(job)] {
        PreviewPicture picture = engine->previewFile(*job.request, job.input, job.surface);
        bool converts = false;
        QStringList description =
            engine->describeTexture(job.input, job.request->settings, &converts);
        // Posting with this as context over a queued connection runs Finished on the window's
        // thread, so the widgets are only touched there.
        QMetaObject::invokeMethod(
            this,
            [this, picture = std::move(picture), description = std::move(description)]() mutable {
                Finished(std::move(picture), std::move(description));
            },
            Qt::QueuedConnection);
    });
}

void PreviewWindow::Finished(PreviewPicture picture, QStringList description) {
    running_ = false;
    // The thread has already posted its result and is ending, so the join returns quickly and
    // leaves worker_ free for the next start.
    if (worker_.joinable()) worker_.join();
    // An older answer is not worth showing when a newer question waits.
    if (pending_) return StartNext();
    result_ = std::move(picture);
    // The text judges as the picture does: a picture that the settings keep
    // from being written is no "converts: yes", whatever the header allows.
    for (QString& line : description)
        if (line.startsWith(QStringLiteral("  converts: ")) && !result_.converted &&
            !result_.failure.isEmpty())
            line = QStringLiteral("  converts: no: ") + result_.failure;
    description_->setText(description.join(QLatin1Char('\n')));
    // Alpha that the background colour replaces is shown against a checkerboard,
    // so the colour is told from the empty room around the picture.
    const bool alpha = !description.contains(QStringLiteral("  alpha: none")) &&
                       std::any_of(description.cbegin(), description.cend(), [](const QString& l) {
                           return l.startsWith(QStringLiteral("  alpha: "));
                       });
    // The checkerboard needs an alpha line other than "  alpha: none" and a last request whose
    // settings pick the background-colour alpha mode; last_ is null after ShowText, which rules it
    // out.
    checkered_ = alpha && last_ && last_->request->settings.ddsAlpha == kDdsAlphaBackground;
    if (checkered_) {
        // A 16 by 16 light grey tile with darker 8 by 8 squares in two opposite corners repeats as
        // a checkerboard of 8-pixel squares.
        QPixmap tile(16, 16);
        tile.fill(QColor(204, 204, 204));
        QPainter paint(&tile);
        paint.fillRect(0, 0, 8, 8, QColor(153, 153, 153));
        paint.fillRect(8, 8, 8, 8, QColor(153, 153, 153));
        paint.end();
        QPalette palette = area_->viewport()->palette();
        palette.setBrush(QPalette::Window, QBrush(tile));
        view_->setPalette(palette);
        view_->setAutoFillBackground(true);
    } else {
        // A default palette without auto-fill lets the scroll area's dark background show through
        // again.
        view_->setPalette(QPalette());
        view_->setAutoFillBackground(false);
    }
    // The list follows the texture and the layout the settings choose.
    const QSignalBlocker quiet(surfaces_);
    // The items are rebuilt only when their texts differ, so refreshing the same texture leaves
    // the list as it is; the blocker keeps these updates silent.
    QStringList listed;
    for (int i = 0; i < surfaces_->count(); ++i)
        listed << surfaces_->itemText(i);
    if (listed != result_.surfaces) {
        surfaces_->clear();
        surfaces_->addItems(result_.surfaces);
    }
    surfaces_->setCurrentIndex(result_.surface);
    // The surface row appears only for two or more surfaces.
    surfaceRow_->setVisible(result_.surfaces.size() > 1);
    // A failed conversion shows the engine's failure text in place of the picture, with no size
    // line.
    if (!result_.converted) {
        picture_ = QImage();
        shown_ = QImage();
        view_->setPixmap(QPixmap());
        view_->setWordWrap(true);
        view_->setText(result_.failure);
        info_->clear();
        info_->setToolTip(QString());
    } else {
        // The pixels are read as rows of width × 4 bytes in ARGB32; copy() gives picture_ its own
        // buffer, since a QImage built on foreign memory only borrows it.
        picture_ = QImage(reinterpret_cast<const uchar*>(result_.pixels.constData()), result_.width,
                          result_.height, result_.width * 4, QImage::Format_ARGB32)
                       .copy();
        // Filled with output width, height, the encoded byte count in the user's locale (1048576
        // shows as "1,048,576" in English) and the output path.
        info_->setText(FormatText(Dlg("Preview Size"), QString::number(result_.outputWidth),
                                  QString::number(result_.outputHeight),
                                  QLocale().toString(qlonglong(result_.encoded.size())),
                                  result_.output));
        // A long path is cut at the window's edge; the tip holds all of it.
        info_->setToolTip(info_->text());
        ShowPicture();
    }
    Q_EMIT Shown();
}

void PreviewWindow::ShowPicture() {
    if (picture_.isNull()) return;
    const qreal ratio = devicePixelRatioF();
    QImage shown = picture_;
    int factor = zoom_->currentData().toInt();
    // Fit: a 504 by 404 viewport at ratio 2 gives room 1000 by 800 device pixels, so a 2000 by
    // 1000 picture becomes 1000 by 500, while a 600 by 400 one stays unscaled. expandedTo keeps
    // the target at least 1 by 1 when the viewport is tiny.
    if (factor == 0) {
        // Fitted into the view, never enlarged.
        const QSize room = (area_->viewport()->size() - QSize(4, 4)) * ratio;
        if (picture_.width() > room.width() || picture_.height() > room.height())
            shown = picture_.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
    } else {
        // A zoomed picture is held whole: a large one zooms less rather than
        // taking more than 16 million pixels.
        constexpr qint64 kMostPixels = 16 * 1024 * 1024;
        // Halving repeats until the result fits: 1024 by 1024 at 8x would be 67,108,864 pixels, so
        // it drops to 4x, exactly 16,777,216, which is allowed.
        while (factor > 1 &&
               qint64(picture_.width()) * factor * picture_.height() * factor > kMostPixels)
            factor /= 2;
        // Each texel a square of screen pixels: smoothing would invent colours
        // that no texel has.
        if (factor > 1)
            shown = picture_.scaled(picture_.size() * factor, Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation);
    }
    // shown_ keeps the image as displayed, after any scaling.
    shown_ = shown;
    QPixmap pixmap = QPixmap::fromImage(shown);
    // One picture pixel is one screen pixel at 1:1, also at 2x scale.
    pixmap.setDevicePixelRatio(ratio);
    // Wrapping would make the label trade height for width around the picture.
    view_->setWordWrap(false);
    view_->setText(QString());
    view_->setPixmap(pixmap);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only viewport resizes in fit mode re-fit the picture; the event is passed on either way.
    if (watched == area_->viewport() && event->type() == QEvent::Resize &&
        zoom_->currentData().toInt() == 0)
        ShowPicture();
    return QDialog::eventFilter(watched, event);
}

void MainWindow::ShowPreview() {
    // Created once as a child of the main window and reused; it is shown before the refresh
    // because RefreshPreview does nothing while it is hidden.
    if (!preview_) preview_ = new PreviewWindow(this);
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
    RefreshPreview();
}

void MainWindow::RefreshPreview() {
    if (!preview_ || !preview_->isVisible()) return;
    RunAsked asked;
    asked.front = Front::Preview;
    asked.inputs = InputPaths();
    asked.outputFolder = outputFolderList()->currentText();
    asked.conversionType = OutputExtensions().value(outputFormatList()->currentData().toInt());
    // Preparing for the preview front checks the inputs and settings as a run would; the first
    // problem found is shown instead of a picture.
    PreparedRun prepared = PrepareRun(asked, settings_, state_);
    if (!prepared.problems.empty()) {
        const RunProblem& problem = prepared.problems.front();
        // No inputs gets its own message in place of the general problem text.
        if (problem.kind == RunProblemKind::NoInputs)
            return preview_->ShowText(GetText("Dialog", "Preview Empty"));
        bool marksStatus = false;
        return preview_->ShowText(ProblemText(problem, &marksStatus));
    }
    // Only the first input of the prepared request is previewed; the request moves into a shared
    // pointer to const that the worker thread and last_ share.
    const QString input = prepared.request->inputs.firstKey();
    preview_->Request(std::make_shared<const ConversionRequest>(std::move(*prepared.request)),
                      input);
}

} // namespace tarvix
