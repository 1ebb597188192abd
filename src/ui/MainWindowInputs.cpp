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
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace tarvix {
namespace {

QString GeneralText(const char* key) {
    return GetText(QStringLiteral("General"), QString::fromLatin1(key));
}

} // namespace

void MainWindow::ClearForNew() {
    RefreshOutputFolderList();
    ResetRunState(state_);
    inputs_.clear();
    inputField_->clear();
    // The list keeps its items but shows no folder.
    folderList_->setCurrentIndex(-1);
    state_.outputFolder.clear();
}

void MainWindow::RefreshOutputFolderList() {
    if (settings_.recentOutFolders.isEmpty()) return;
    const QSignalBlocker block(folderList_);
    folderList_->clear();
    int selected = 0;
    for (int i = 0; i < settings_.outFoldersNumber; ++i) {
        const QString entry = RecentOutputFolder(settings_, i);
        if (entry.isEmpty()) continue;
        if (entry == state_.outputFolder) selected = folderList_->count();
        folderList_->addItem(CommandIcon(MenuIds(), QStringLiteral("FavFolder")), entry);
    }
    folderList_->setCurrentIndex(selected);
    state_.outputFolder = folderList_->currentText();
}

bool MainWindow::AcceptInputFile(const QString& path) {
    const bool accepted = SetInputFile(state_, path, [this](const QString& accepted) {
        inputs_.clear();
        inputField_->setText(accepted);
        if (!folderList_->currentText().isEmpty()) return;
        const QString folder =
            state_.cliInputs.isEmpty() ? FolderOf(accepted) : state_.cliInputs.first();
        AddRecentOutputFolder(settings_, folder);
        state_.outputFolder = folder;
        RefreshOutputFolderList();
    });
    if (accepted) RefreshPreview();
    return accepted;
}

bool MainWindow::AcceptInputs(const QStringList& paths) {
    QStringList kept;
    for (const QString& path : paths) {
        if (IsFolder(path))
            kept << WithSlash(path);
        else if (FileSize(path) != 0 &&
                 state_.acceptedExtensions.contains(ExtensionOf(path).toLower()))
            kept << path;
    }
    if (kept.isEmpty()) return false;
    if (kept.size() == 1 && !kept.first().endsWith(QLatin1Char('/')))
        return AcceptInputFile(kept.first());
    state_.inputList.clear();
    inputs_ = kept;
    inputsSummary_ = kept.size() == 1 ? kept.first()
                                      : kept.first() + QLatin1Char(' ') +
                                            FormatText(GeneralText("And more"),
                                                       QString::number(kept.size() - 1));
    inputField_->setText(inputsSummary_);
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
    if (!inputs_.isEmpty() && text == inputsSummary_) return inputs_;
    return text.isEmpty() ? QStringList() : QStringList{text};
}

bool MainWindow::SelectInputFolder() {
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
    const QString chosen = chooseInputFile(filters.join(QStringLiteral(";;")), start);
    const bool accepted = !chosen.isEmpty() && AcceptInputFile(chosen);
    RememberChosen(chosen);
    state_.currentInputFile.clear();
    LayoutMainWindow();
    return accepted;
}

void MainWindow::SelectOutputFolder() {
    QString start = FolderOf(folderList_->currentText());
    if (start.isEmpty()) start = LastChosenFolder();
    QString chosen = chooseOutputFolder(start);
    RememberChosen(chosen);
    if (!chosen.isEmpty() && IsFolder(chosen)) {
        if (!chosen.endsWith('/')) chosen += '/';
        AddRecentOutputFolder(settings_, chosen);
        state_.outputFolder = chosen;
        RefreshOutputFolderList();
    }
    LayoutMainWindow();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    // Every local file and folder of a drop is taken; what is not local, or
    // cannot be converted, is left out.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    if (paths.isEmpty() || !isEnabled()) return;
    if (AcceptInputs(paths)) event->acceptProposedAction();
}

} // namespace tarvix
