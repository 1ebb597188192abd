// The main window's input and output: the input field and its list, the
// choosers, dropped files and folders, the output folder history.

#include "ui/MainWindow.h"

#include "core/FormatRegistry.h"
#include "core/StringTable.h"
#include "platform/Paths.h"
#include "request/ConversionRequest.h"
#include "request/InputSelection.h"
#include "settings/OutputHistory.h"
#include "ui/Dialogs.h"
#include "ui/Icons.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace tarvix {
namespace {

QString GeneralText(const char* key) {
    return GetText(QStringLiteral("General"), QString::fromLatin1(key));
}

} // namespace

// Order matters here: the history is refilled first, then the run state, the dropped list, the
// field and its tip are emptied, and the folder choice is cleared last. The list is then full but
// blank, so the next AcceptInputFile or AcceptInputs sees no folder showing and picks one from the
// new input.
void MainWindow::ClearForNew() {
    RefreshOutputFolderList();
    ResetRunState(state_);
    inputs_.clear();
    inputField_->clear();
    inputField_->setToolTip(QString());
    // The list keeps its items but shows no folder.
    folderList_->setCurrentIndex(-1);
    state_.outputFolder.clear();
}

// Rebuilds the list from the outFoldersNumber history slots, skipping empty ones, and selects the
// entry equal to state_.outputFolder. For example, with slots "a/", "", "b/" and outputFolder
// "b/", the entry "b/" lands at index 1 and is selected. With no match the first entry is selected
// and becomes the output folder.
void MainWindow::RefreshOutputFolderList() {
    // With no history at all, the list and state_.outputFolder are both left as they are.
    if (settings_.recentOutFolders.isEmpty()) return;
    // The blocker lasts to the end of the function, so clear(), each addItem() and the final
    // setCurrentIndex() emit no change signals.
    const QSignalBlocker block(folderList_);
    folderList_->clear();
    int selected = 0;
    for (int i = 0; i < settings_.outFoldersNumber; ++i) {
        const QString entry = RecentOutputFolder(settings_, i);
        if (entry.isEmpty()) continue;
        // count() before addItem() is the index this entry is about to get.
        if (entry == state_.outputFolder) selected = folderList_->count();
        folderList_->addItem(CommandIcon(MenuIds(), QStringLiteral("FavFolder")), entry);
    }
    folderList_->setCurrentIndex(selected);
    state_.outputFolder = folderList_->currentText();
}

bool MainWindow::AcceptInputFile(const QString& path) {
    // The callback replaces any earlier multi-item drop (its list and tooltip) with the single
    // path. It picks an output folder only when none is showing: the first command-line input if
    // there is one, else the file's own folder. That folder is recorded in the history and
    // selected.
    const bool accepted = SetInputFile(state_, path, [this](const QString& accepted) {
        inputs_.clear();
        inputField_->setToolTip(QString());
        inputField_->setText(accepted);
        if (!folderList_->currentText().isEmpty()) return;
        const QString folder =
            state_.cliInputs.isEmpty() ? FolderOf(accepted) : state_.cliInputs.first();
        AddRecentOutputFolder(settings_, folder);
        state_.outputFolder = folder;
        RefreshOutputFolderList();
    });
    // The preview is redrawn only when the file was taken.
    if (accepted) RefreshPreview();
    return accepted;
}

bool MainWindow::AcceptInputs(const QStringList& paths) {
    QStringList kept;
    for (const QString& path : paths)
        if (Convertible(path)) kept << (IsFolder(path) ? WithSlash(path) : path);
    if (kept.isEmpty()) return false;
    // A lone file goes the single-file way. A lone folder ("dir/") stays on the list path, with
    // the summary "dir/".
    if (kept.size() == 1 && !kept.first().endsWith(QLatin1Char('/')))
        return AcceptInputFile(kept.first());
    // The paths of a list input live in inputs_ and are read back through InputPaths.
    state_.inputList.clear();
    inputs_ = kept;
    // With three files kept, "a.dds", "b.dds" and "c.dds", the field shows "a.dds " followed by
    // the "And more" text filled with 2.
    inputsSummary_ = kept.size() == 1 ? kept.first()
                                      : kept.first() + QLatin1Char(' ') +
                                            FormatText(GeneralText("And more"),
                                                       QString::number(kept.size() - 1));
    inputField_->setText(inputsSummary_);
    // The summary names one; the tip names them all.
    inputField_->setToolTip(kept.join(QLatin1Char('\n')));
    if (folderList_->currentText().isEmpty()) {
        // A folder's pictures go beside its textures, as on the command line.
        const QString folder =
            kept.first().endsWith(QLatin1Char('/')) ? kept.first() : FolderOf(kept.first());
        AddRecentOutputFolder(settings_, folder);
        state_.outputFolder = folder;
        RefreshOutputFolderList();
    }
    RefreshPreview();
    return true;
}

QStringList MainWindow::InputPaths() const {
    const QString text = inputField_->text().trimmed();
    // The dropped list counts only while the field's trimmed text still equals the summary. Once
    // the user edits the field, its text is taken as the one path.
    if (!inputs_.isEmpty() && text == inputsSummary_) return inputs_;
    return text.isEmpty() ? QStringList() : QStringList{text};
}

bool MainWindow::SelectInputFolder() {
    // A cancelled chooser returns an empty path: nothing is accepted or remembered, but the layout
    // is still redone.
    const QString chosen = chooseInputFolder(LastChosenFolder());
    const bool accepted = !chosen.isEmpty() && AcceptInputs({chosen});
    if (!chosen.isEmpty()) RememberChosen(chosen);
    LayoutMainWindow();
    return accepted;
}

bool MainWindow::SelectInputFile() {
    // "All Supported Files", then one filter per description, then all files.
    QStringList all;
    QMap<QString, QStringList> byDescription;
    for (const QString& ext : state_.acceptedExtensions) {
        all << QStringLiteral("*.") + ext;
        // The QMap orders filters by description, and prepend reverses the extensions within one
        // description. For example, dds then ktx sharing the description D gives "D (*.ktx
        // *.dds)".
        byDescription[InputFormat(ext).description].prepend(QStringLiteral("*.") + ext);
    }
    QStringList filters{GetText("Dialog", "All Supported Files") + QStringLiteral(" (") +
                        all.join(' ') + ')'};
    for (auto it = byDescription.constBegin(); it != byDescription.constEnd(); ++it)
        filters << it.key() + QStringLiteral(" (") + it.value().join(' ') + ')';
    filters << GetText("Dialog", "All Files") + QStringLiteral(" (*.*)");
    // The dialog opens where the user last chose something, not in the folder
    // the program was started from.
    const QString start =
        state_.currentInputFile.isEmpty() ? LastChosenFolder() : state_.currentInputFile;
    const QStringList chosen = chooseInputFiles(filters.join(QStringLiteral(";;")), start);
    const bool accepted = !chosen.isEmpty() && AcceptInputs(chosen);
    // Of several chosen files, only the first is remembered as the place to start next time.
    if (!chosen.isEmpty()) RememberChosen(chosen.first());
    state_.currentInputFile.clear();
    LayoutMainWindow();
    return accepted;
}

void MainWindow::SelectOutputFolder() {
    // The chooser opens at the folder of the selected history entry, or at the last chosen place
    // when none is selected.
    QString start = FolderOf(folderList_->currentText());
    if (start.isEmpty()) start = LastChosenFolder();
    QString chosen = chooseOutputFolder(start);
    RememberChosen(chosen);
    // Only an existing folder is taken. It is stored ending in '/', the same form used for folders
    // taken from drops.
    if (!chosen.isEmpty() && IsFolder(chosen)) {
        if (!chosen.endsWith('/')) chosen += '/';
        AddRecentOutputFolder(settings_, chosen);
        state_.outputFolder = chosen;
        RefreshOutputFolderList();
    }
    LayoutMainWindow();
}

namespace {

// Only local-file URLs with a non-empty path are kept, so a null or URL-less payload and web links
// give an empty list.
QStringList LocalPaths(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    return paths;
}

} // namespace

bool MainWindow::Convertible(const QString& path) const {
    return IsFolder(path) || AcceptedInputFile(state_, path);
}

// Returns nothing while the window is disabled. The folder list is the target only for exactly one
// folder over it; isAncestorOf also covers the combo box's inner widgets. Otherwise the input
// field is the target as soon as one path is convertible, even if others are not.
QWidget* MainWindow::DropTarget(const QMimeData* mime, const QPoint& at) const {
    const QStringList paths = LocalPaths(mime);
    if (paths.isEmpty() || !isEnabled()) return nullptr;
    // One folder over the folder list is where the pictures go.
    const QWidget* under = childAt(at);
    const bool overFolders = under && (under == folderList_ || folderList_->isAncestorOf(under));
    if (overFolders && paths.size() == 1 && IsFolder(paths.first())) return folderList_;
    for (const QString& path : paths)
        if (Convertible(path)) return inputField_;
    return nullptr;
}

// The frame is created on first use, as a child of panel_, and ignores the mouse so it does not
// take events meant for the controls beneath it.
void MainWindow::ShowDropTarget(QWidget* target) {
    if (!dropFrame_) {
        dropFrame_ = new QFrame(panel_);
        dropFrame_->setObjectName(QStringLiteral("DropHighlight"));
        dropFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
        dropFrame_->setStyleSheet(
            QStringLiteral("#DropHighlight { border: 2px solid palette(highlight); "
                           "background: transparent; }"));
    }
    if (!target) return dropFrame_->hide();
    // Three pixels larger than the target on every side; raise() keeps it drawn above its sibling
    // controls.
    dropFrame_->setGeometry(target->geometry().adjusted(-3, -3, 3, 3));
    dropFrame_->raise();
    dropFrame_->show();
}

// Run on both enter and move, so the highlight follows the pointer from one control to another.
void MainWindow::JudgeDrag(QDropEvent* event) {
    QWidget* target = DropTarget(event->mimeData(), event->position().toPoint());
    ShowDropTarget(target);
    if (target) return event->acceptProposedAction();
    // Refused by the drop itself: the source learns nothing was taken, and the
    // user learns why (a refused drag hears of no leave, so the reason stays).
    event->ignore();
    const QStringList paths = LocalPaths(event->mimeData());
    SetStatusText(paths.isEmpty() ? GeneralText("Drop not files")
                                  : FormatText(GeneralText("Drop refused"),
                                               QFileInfo(paths.first()).fileName()));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    JudgeDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    JudgeDrag(event);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    ShowDropTarget(nullptr);
    QMainWindow::dragLeaveEvent(event);
}

// The drop point is judged again rather than trusting the last move. For the folder list,
// DropTarget guarantees paths holds exactly one folder.
void MainWindow::dropEvent(QDropEvent* event) {
    ShowDropTarget(nullptr);
    QWidget* target = DropTarget(event->mimeData(), event->position().toPoint());
    if (!target) return event->ignore();
    const QStringList paths = LocalPaths(event->mimeData());
    if (target == folderList_) {
        const QString folder = WithSlash(paths.first());
        AddRecentOutputFolder(settings_, folder);
        state_.outputFolder = folder;
        RefreshOutputFolderList();
        RefreshPreview();
        return event->acceptProposedAction();
    }
    // What cannot be converted is left out, and said.
    QStringList left;
    // The names of the left-out items are collected before AcceptInputs, which does its own
    // filtering of the same paths.
    for (const QString& path : paths)
        if (!Convertible(path)) left << QFileInfo(path).fileName();
    if (!AcceptInputs(paths)) return event->ignore();
    event->acceptProposedAction();
    if (!left.isEmpty())
        SetStatusText(FormatText(GeneralText("Drop left out"), left.join(QStringLiteral(", "))));
}

} // namespace tarvix
