// The windowed conversion run: the checks of Convert, the progress window that
// watches the worker, and the outcome.

#include "ui/ProgressWindow.h"

#include "core/AppInfo.h"
#include "core/FormatRegistry.h"
#include "core/StringTable.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Plugins.h"
#include "request/ConversionRequest.h"
#include "request/InputSelection.h"
#include "settings/OutputHistory.h"
#include "settings/Vocabulary.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvix {
namespace {

// Looks a key up in the string table's Msg group; Dlg below does the same for the Dialog group, so
// captions follow the loaded translation.
QString Msg(const char* key) {
    return GetText(QStringLiteral("Msg"), QString::fromLatin1(key));
}

QString Dlg(const char* key) {
    return GetText(QStringLiteral("Dialog"), QString::fromLatin1(key));
}

} // namespace

// Called on the worker's threads while the window's thread may read through Lines or FirstReason,
// so both fields change only under lock_.
void FailureLog::FileFinished(const FileReport& report) {
    // A kept output is no failure.
    if (report.status != FileReport::Status::Failed) return;
    // A failure that gives no reason still gets a readable line rather than one ending in a bare
    // colon.
    const QString reason =
        report.reason.isEmpty() ? QStringLiteral("conversion failed") : report.reason;
    std::lock_guard guard(lock_);
    // firstReason_ is set only while no line exists yet, so it keeps the earliest failure in
    // finishing order even when several threads report.
    if (lines_.isEmpty()) firstReason_ = reason;
    lines_ << report.input + QStringLiteral(": ") + reason;
}

QString FailureLog::FirstReason() const {
    std::lock_guard guard(lock_);
    return firstReason_;
}

// Returns a copy taken under the lock, so the caller can read it while the worker keeps appending.
QStringList FailureLog::Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
}

ProgressWindow::ProgressWindow(QWidget* parent, const ConversionRequest& request,
                               QStringList skipped)
    : QDialog(parent), request_(request), skipped_(std::move(skipped)) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(GetText(QStringLiteral("Dialog"), QStringLiteral("Convert Progress")));
    setFixedSize(300, 110);
    setModal(true);
    label_ = new QLabel(this);
    label_->setGeometry(10, 13, 280, 20);
    bar_ = new QProgressBar(this);
    bar_->setGeometry(10, 40, 280, 20);
    bar_->setTextVisible(false);
    ok_ = new QPushButton(GetText(QStringLiteral("Dialog"), QStringLiteral("OK")), this);
    ok_->setGeometry(110, 75, 80, 25);
    ok_->setEnabled(false);
    ok_->setObjectName(QStringLiteral("ProgressButton"));
    // One button with two roles: before the worker ends it asks whether to stop (it is enabled for
    // that only in runs of several files), and afterwards it closes the window.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (finished_)
            accept();
        else
            AskToStop();
    });
    // Shown once the run has ended.
    failure_ = new QLabel(this);
    failure_->setObjectName(QStringLiteral("FailureLabel"));
    failure_->setWordWrap(true);
    failure_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    failure_->hide();
    details_ = new QPushButton(Dlg("Details"), this);
    details_->setObjectName(QStringLiteral("DetailsButton"));
    details_->hide();
    connect(details_, &QPushButton::clicked, this, &ProgressWindow::ShowDetails);
    openFolder_ = new QPushButton(Dlg("Open Output Folder"), this);
    openFolder_->setObjectName(QStringLiteral("OpenFolderButton"));
    openFolder_->hide();
    connect(openFolder_, &QPushButton::clicked, this, [this] {
        const QUrl folder = QUrl::fromLocalFile(request_.outputFolder);
        // Inside the main window the folder opens through its own OpenPlace; any other parent
        // falls back to the desktop's handler for the URL.
        if (auto* main = qobject_cast<MainWindow*>(parentWidget()))
            main->OpenPlace(folder);
        else
            QDesktopServices::openUrl(folder);
    });
    // The worker never touches widgets: every 15 ms Poll copies its progress under the lock and
    // updates the window on this thread.
    timer_ = new QTimer(this);
    timer_->setInterval(15);
    connect(timer_, &QTimer::timeout, this, &ProgressWindow::Poll);
    // 150 and 55 are half of the fixed 300 by 110 size, so the window's centre lands on the
    // parent's centre.
    if (parent) move(parent->geometry().center() - QPoint(150, 55));
}

ProgressWindow::~ProgressWindow() {
    if (worker_.joinable()) {
        // The lambda running on worker_ uses this object, so it must end before the members go.
        // Stop, then Resume, so the worker is not left held by a pause before the join.
        progress_.Stop();
        progress_.Resume();
        worker_.join();
    }
}

bool ProgressWindow::Run() {
    total_ = int(request_.inputs.size());
    // The extra step past total_ is set only by a run that completes without a stop. With 3 files
    // the range is 0..4, and a finished bar stands apart from one that reached the third file.
    bar_->setRange(0, total_ + 1);
    bar_->setValue(0);
    // The average width of nine typical path characters estimates how many fit the 280-pixel
    // label. With an advance of 63 the average is 7 and maxChars_ becomes 40. The max guards
    // against dividing by zero.
    const int average = QFontMetrics(font()).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
    maxChars_ = 280 / std::max(1, average);
    averageWidth_ = std::max(1, average);

    // One file's window is the designed one; a run of many files shows how to
    // stop it, which the close box alone never told anybody.
    if (total_ > 1) {
        ok_->setText(Dlg("Stop"));
        ok_->setEnabled(true);
        ok_->setAutoDefault(false);
    }

    // Both are cleared before the thread starts, so Poll cannot read a previous run's state.
    progress_.Reset();
    workerDone_ = false;
    QString reason;
    const EngineApi* engine = Engine(&reason);
    // Without an engine no worker starts and the window never shows; Run reports false.
    if (!engine) {
        ShowWarning(parentWidget(),
                    QStringLiteral("The conversion engine could not be loaded: ") + reason);
        return false;
    }
    worker_ = std::thread([this, engine] {
        engine->batchWorker(request_, progress_, &log_);
        // workerDone_ is atomic because Poll reads it without taking progress_.lock.
        workerDone_ = true;
    });
    timer_->start();
    // exec runs a nested event loop until the window closes. Only finished_ lets it close, and
    // finished_ is set where Poll joins the thread, so the joinable check keeps from joining
    // twice.
    exec();
    timer_->stop();
    if (worker_.joinable()) worker_.join();
    return !stopped_;
}

void ProgressWindow::Poll() {
    if (finished_) return;
    if (!workerDone_) {
        int index = 0;
        QString path;
        {
            std::lock_guard guard(progress_.lock);
            index = progress_.index;
            path = progress_.path;
        }
        // Only a newer index rewrites the title, label and bar, so ticks without progress cost
        // nothing.
        if (index > shown_) {
            shown_ = index;
            ShowProgress(GetText(QStringLiteral("Dialog"), QStringLiteral("Convert Progress")),
                         index);
            // The path's estimated width is its length times the average width. A 50-character
            // path at 7 pixels gives 350, which is over 280, so it is shortened to maxChars_.
            label_->setText(path.size() * averageWidth_ > 280 ? ShortenForDisplay(path, maxChars_)
                                                              : path);
            bar_->setValue(index);
        }
        return;
    }
    // The worker has ended: once.
    finished_ = true;
    worker_.join();
    int converted = 0, skipped = 0;
    {
        std::lock_guard guard(progress_.lock);
        converted = progress_.converted;
        skipped = progress_.skipped;
        // The final index is taken into shown_, so the last title shows how far the run got.
        shown_ = progress_.index;
    }
    auto* main = qobject_cast<MainWindow*>(parentWidget());
    // On a stop the bar stays where it was, short of the completed step.
    if (stopped_) {
        if (main) main->SetStatusText(Msg("Conversion is not complete"));
        ShowProgress(Msg("Conversion is not complete"), shown_);
        label_->setText(Msg("Conversion is not complete"));
    } else {
        const QString outcome = Msg("Conversion complete");
        if (main) main->SetStatusText(outcome);
        ShowProgress(outcome, shown_);
        // Kept outputs are counted apart, never as failures.
        label_->setText(
            FormatText(Msg("Files converted"), QString::number(converted),
                       QString::number(total_)) +
            (skipped > 0 ? FormatText(Msg("Files skipped"), QString::number(skipped)) : QString()));
        bar_->setValue(total_ + 1);
    }
    // During a run of several files this button read Stop and was not the default; now Enter
    // closes the window.
    ok_->setText(Dlg("OK"));
    ok_->setAutoDefault(true);
    ok_->setDefault(true);
    ShowOutcomeControls();
    ok_->setEnabled(true);
    ok_->setFocus();
}

QStringList ProgressWindow::Failures() const {
    // Folder entries that could not be taken come first, then the files that failed, in the order
    // they ended.
    return skipped_ + log_.Lines();
}

void ProgressWindow::ShowOutcomeControls() {
    const QStringList failures = Failures();
    // Started from a terminal, the reasons are there too, as a command-line
    // run prints them.
    for (const QString& line : failures)
        PrintLine(QStringLiteral("Error: ") + line);
    int y = 75;
    if (!failures.isEmpty()) {
        // One file: its reason is the outcome; several: how many, and Details.
        const bool single = failures.size() == 1 && total_ <= 1 && skipped_.isEmpty();
        failure_->setText(single
                              ? log_.FirstReason()
                              : FormatText(Msg("Files failed"), QString::number(failures.size())));
        failure_->setToolTip(failures.size() == 1 ? failures.first() : QString());
        // The label is two text lines tall; the buttons move below it, starting at 66 plus its
        // height plus 6.
        failure_->setGeometry(10, 64, 280, 2 * fontMetrics().lineSpacing() + 2);
        failure_->show();
        y = 66 + failure_->height() + 6;
    }
    // Left to right: Details (when something failed), Open Output Folder, OK.
    int x = 10;
    // Places buttons left to right, each at least 80 pixels wide, with 6 pixels between them,
    // advancing x.
    auto place = [&](QPushButton* button) {
        const int w = std::max(80, button->sizeHint().width());
        button->setGeometry(x, y, w, 25);
        button->show();
        x += w + 6;
    };
    if (!failures.isEmpty()) place(details_);
    place(openFolder_);
    place(ok_);
    // x ends 6 pixels past the last button, so 6 comes off and a 10-pixel margin goes on. Three
    // 80-pixel buttons give x = 268 and a width of 272, which is raised to the minimum 300.
    setFixedSize(std::max(300, x - 6 + 10), y + 35);
}

void ProgressWindow::ShowDetails() {
    // The list deletes itself when closed. open() returns at once, so the progress window stays
    // usable under it.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("FailedFilesDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(Dlg("Failed Files"));
    dialog->resize(560, 260);
    auto* layout = new QVBoxLayout(dialog);
    auto* list = new QPlainTextEdit(Failures().join(QLatin1Char('\n')), dialog);
    list->setObjectName(QStringLiteral("FailedFilesList"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(list);
    auto* close = new QPushButton(Dlg("Close"), dialog);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog->open();
}

void ProgressWindow::ShowProgress(const QString& prefix, int index) {
    setWindowTitle(prefix + QLatin1Char(' ') +
                   FormatText(Msg("Progress"), QString::number(index), QString::number(total_)));
}

// Before the worker ends, the close box does not close; it asks whether to stop.
void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (finished_) {
        event->accept();
        return;
    }
    event->ignore();
    AskToStop();
}

void ProgressWindow::reject() {
    // Escape is a close request like the close box.
    if (finished_)
        QDialog::reject();
    else
        AskToStop();
}

void ProgressWindow::AskToStop() {
    // asking_ keeps a close, Escape or Stop pressed while the question's own event loop runs from
    // asking a second time. Once stopped, there is nothing more to ask.
    if (asking_ || stopped_) return;
    asking_ = true;
    progress_.Pause(); // the worker waits at its next step while the question is open
    const bool yes = AskYesNo(this, Msg("Warning"), Msg("Ask break conversion"));
    // The worker resumes whatever the answer. On yes, the stop is set after it resumes.
    progress_.Resume();
    asking_ = false;
    if (yes) {
        stopped_ = true;
        progress_.Stop();
        // The files in hand are still being finished; a second press would
        // ask again for nothing.
        if (!finished_) ok_->setEnabled(false);
    }
}

// The first group (no inputs, output folder, size) also marks the run as not complete in the
// status bar. The watermark problems in the second group do not.
QString ProblemText(const RunProblem& problem, bool* marksStatus) {
    *marksStatus = true;
    switch (problem.kind) {
    case RunProblemKind::NoInputs:
        return Msg("Empty input files");
    case RunProblemKind::EmptyOutputFolder:
        return Msg("Empty output folder");
    case RunProblemKind::OutputFolder:
        return FormatText(Msg("Invalid output folder"), problem.subject);
    case RunProblemKind::Width:
        return Msg("Invalid width");
    case RunProblemKind::Height:
        return Msg("Invalid height");
    default:
        break;
    }
    *marksStatus = false;
    switch (problem.kind) {
    case RunProblemKind::EmptyWatermarkImage:
        return Msg("Empty watermark image");
    case RunProblemKind::WatermarkImage:
        return FormatText(Msg("Invalid watermark image"), problem.subject);
    case RunProblemKind::WatermarkFont:
        return FormatText(Msg("Invalid watermark font"), problem.subject);
    default:
        // The command line's own checks; the window meets none of them.
        return problem.message;
    }
}

// The state takes the window's input, folder and type before the checks, so it holds them even
// when the run cannot start.
void MainWindow::BatchRun() {
    // The request is what the window shows.
    RunAsked asked;
    asked.front = Front::Window;
    asked.inputs = InputPaths();
    asked.outputFolder = outputFolderList()->currentText();
    // The format list's item data indexes OutputExtensions; value() gives an empty string for an
    // index outside it.
    asked.conversionType = OutputExtensions().value(outputFormatList()->currentData().toInt());
    // What the window shows is the run state's, checked or not.
    state_.currentInputFile = asked.inputs.value(0);
    state_.outputFolder = WithSlash(asked.outputFolder.trimmed());
    state_.conversionType = asked.conversionType;
    SetStatusText(GetText(QStringLiteral("General"), QStringLiteral("Preparing")));
    const PreparedRun prepared = PrepareRun(asked, settings_, state_);
    if (!prepared.problems.empty()) {
        bool marksStatus = false;
        // Only the first problem is shown.
        QString text = ProblemText(prepared.problems.front(), &marksStatus);
        // A folder that could not be read says why.
        if (prepared.problems.front().kind == RunProblemKind::NoInputs &&
            !prepared.skipped.isEmpty())
            text += QStringLiteral("\n\n") +
                    QStringList(prepared.skipped.mid(0, 10)).join(QLatin1Char('\n'));
        if (marksStatus) SetStatusText(Msg("Conversion is not complete"));
        return ShowWarning(this, text);
    }
    const ConversionRequest& request = *prepared.request;
    AddRecentOutputFolder(settings_, request.outputFolder);
    RefreshOutputFolderList();
    SetStatusText(GetText(QStringLiteral("General"), QStringLiteral("Converting")));

    setEnabled(false);
    {
        // The window lives in its own scope: its destructor ends the worker before the main window
        // is enabled again.
        ProgressWindow window(this, request, prepared.skipped);
        window.Run();
    }
    setEnabled(true);
    activateWindow();
}

} // namespace tarvix
