/*
 * Builds and runs the main window: a panel with the input field, the output-folder and
 * output-format lists, three one-button toolbars and the convert button, under a menu bar and
 * toolbar, above a status bar. Every menu, toolbar and option action is made by MakeAction and
 * sends its command id to Dispatch. Controls sit at fixed pixel positions, which LayoutMainWindow
 * recomputes on each resize from the heights that the build functions record. ApplyPreferences
 * reloads theme pictures and rebuilds menu, toolbar and buttons, because icons are captured when
 * they are built.
 */
#include "ui/MainWindow.h"

#include "core/AppInfo.h"
#include "core/FormatRegistry.h"
#include "core/StringTable.h"
#include "platform/LocalTime.h"
#include "platform/Paths.h"
#include "request/ConversionRequest.h"
#include "request/InputSelection.h"
#include "settings/OutputHistory.h"
#include "ui/Dialogs.h"
#include "ui/Icons.h"
#include "ui/PreferencesDialog.h"
#include "ui/PreviewWindow.h"
#include "ui/Reach.h"
#include "ui/SmallWindows.h"
#include "update/HttpFetch.h"
#include "update/UpdateCheck.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <atomic>
#include <thread>

namespace tarvix {
namespace {

// Both helpers look up a key in one section of the string table, "Menu" or "General".
QString MenuText(const char* key) {
    return GetText(QStringLiteral("Menu"), QString::fromLatin1(key));
}
QString GeneralText(const char* key) {
    return GetText(QStringLiteral("General"), QString::fromLatin1(key));
}

QLabel* Caption(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// Keeps equal parts from both ends around "...": with max 20, keep is (20 - 3) / 2 = 8, so a
// 30-character text becomes 8 + 3 + 8 = 19 characters.
QString ShortenForDisplay(const QString& text, int max) {
    if (text.isEmpty() || text.size() <= max) return text;
    const int keep = (max - 3) / 2;
    return text.left(keep) + QStringLiteral("...") + text.right(keep);
}

// The widget base destroys the children, and a field losing its focus then
// reports it finished editing: nothing may call back into a window that is
// no longer one.
MainWindow::~MainWindow() {
    // disconnect(this) drops every connection from a child whose receiver is this window,
    // including the field and timer lambdas made in the constructor.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Holds settings and state by reference, and takes its starting position and size from the
// settings.
MainWindow::MainWindow(Settings& settings, RunState& state) : settings_(settings), state_(state) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(AppTitle());
    move(settings_.x, settings_.y);
    resize(settings_.width, settings_.height);
    // Only the width can change.
    setMinimumSize(510, 260);
    // Minimum and maximum height are both 260, which pins the height.
    setMaximumHeight(260);
    setAcceptDrops(true);

    BuildMenu();
    BuildToolbar();

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    statusBar()->setSizeGripEnabled(false);
    // Kept for LayoutMainWindow, which subtracts it from the window height.
    statusBarHeight_ = statusBar()->sizeHint().height();

    client_ = new QWidget(this);
    setCentralWidget(client_);
    panel_ = new QWidget(client_);
    panel_->setObjectName(QStringLiteral("ControlPanel"));
    // A first size only; LayoutMainWindow replaces it after the window is shown.
    panel_->setGeometry(0, 0, settings_.width, settings_.height - 130);
    inputLabel_ = Caption(panel_, GeneralText("Input File"), QRect(10, 5, 350, 20));
    inputField_ = new QLineEdit(panel_);
    inputField_->setObjectName(QStringLiteral("InputFileField"));
    inputField_->setGeometry(10, 20, 350, 20);
    // A drop anywhere on the window is the window's: the field would take the
    // dropped address as text.
    inputField_->setAcceptDrops(false);
    folderLabel_ = Caption(panel_, GeneralText("Output Folder"), QRect(10, 45, 350, 20));
    folderList_ = new QComboBox(panel_);
    folderList_->setObjectName(QStringLiteral("OutputFolderList"));
    folderList_->setGeometry(10, 60, 350, 21);
    formatLabel_ = Caption(panel_, GeneralText("Output Format"), QRect(10, 85, 350, 20));
    formatList_ = new QComboBox(panel_);
    formatList_->setObjectName(QStringLiteral("OutputFormatList"));
    formatList_->setGeometry(10, 100, 350, 21);
    inputLabel_->setBuddy(inputField_);
    folderLabel_->setBuddy(folderList_);
    formatLabel_->setBuddy(formatList_);
    LabelFields();
    BuildOptionButtons();
    convertButton_ = new QToolButton(panel_);
    convertButton_->setObjectName(QStringLiteral("ConvertButton"));
    convertButton_->setGeometry(400, 20, 100, 100);
    convertButton_->setIconSize(QSize(64, 64));
    convertButton_->setIcon(CommandIcon(ButtonIds(), QStringLiteral("Convert"), 64));
    convertButton_->setToolTip(MenuText("Convert"));
    convertButton_->setAutoRaise(false);
    OrderTabs();

    // The notice sits in the window's client area, below the panel: its y is
    // counted from the top of the client area, which begins above the toolbar.
    notice_ = new QLabel(ProductNotice(), client_);
    notice_->setObjectName(QStringLiteral("NoticeLabel"));
    notice_->setGeometry(10, height() - 70 - toolbarHeight_, 350, 20);
    notice_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(folderList_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { state_.outputFolder = text; });
    // Item data holds the index into OutputExtensions that FillFormatList stored, not the row,
    // since empty extensions get no row; it is range-checked before use.
    connect(formatList_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const int i = formatList_->itemData(index).toInt();
        if (i >= 0 && i < OutputExtensions().size()) settings_.outputFormat = OutputExtensions()[i];
    });
    connect(convertButton_, &QToolButton::clicked, this, [this] { BatchRun(); });
    // Typing replaces a dropped list, and says so; the preview follows what the
    // field names once the typing pauses.
    previewDelay_ = new QTimer(this);
    // A single-shot timer restarted on each edit, so the preview refreshes once typing has paused
    // for 400 ms.
    previewDelay_->setSingleShot(true);
    previewDelay_->setInterval(400);
    connect(previewDelay_, &QTimer::timeout, this, [this] { RefreshPreview(); });
    // textEdited fires only for user edits, not for text the program sets, so filling the field
    // from code keeps a dropped list.
    connect(inputField_, &QLineEdit::textEdited, this, [this] {
        if (!inputs_.isEmpty()) {
            SetStatusText(
                FormatText(GeneralText("List replaced"), QString::number(inputs_.size())));
            inputs_.clear();
            inputField_->setToolTip(QString());
        }
        previewDelay_->start();
    });
    // Cancels any pending delayed refresh and refreshes at once.
    connect(inputField_, &QLineEdit::editingFinished, this, [this] {
        previewDelay_->stop();
        RefreshPreview();
    });
    connect(formatList_, qOverload<int>(&QComboBox::activated), this, [this] { RefreshPreview(); });
    // F10 opens the menu bar, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Opens the bar on its first menu, and only when the bar has any menus.
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty()) {
            menuBar()->setFocus(Qt::ShortcutFocusReason);
            menuBar()->setActiveAction(menuBar()->actions().first());
        }
    });

    // The choosers are held in function members; each returns an empty result when its dialog is
    // cancelled.
    chooseInputFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, GetText("Dialog", "Select Input Folder"),
                                                 start);
    };
    chooseInputFiles = [this](const QString& filter, const QString& start) {
        return QFileDialog::getOpenFileNames(this, GetText("Dialog", "Select Input Files"), start,
                                             filter);
    };
    // OpenPlace tests the boolean this returns and warns when opening fails.
    openUrl = OpenOnDesktop;
    chooseOutputFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, GetText("Dialog", "Select Output Folder"),
                                                 start);
    };
}

// The command id is stored as the action's data and also captured for Dispatch; the action is
// parented to the window.
QAction* MainWindow::MakeAction(CommandId commandId, const QString& caption, const QIcon& icon) {
    auto* action = new QAction(icon, caption, this);
    action->setData(commandId);
    connect(action, &QAction::triggered, this, [this, commandId] { Dispatch(commandId); });
    return action;
}

void MainWindow::BuildMenu() {
    QMenuBar* bar = new QMenuBar(this);
    setMenuBar(bar); // replaces (and deletes) an earlier bar
    struct Item {
        CommandId id;
        const char* key;
        const char* icon;
        QList<QKeySequence> shortcuts;
    };
    // Each menu's letters are its own; the bar's are shared with the labels of
    // the window, which BuildMenu's caller sets up after it.
    menuLetters_.clear();
    QString itemLetters;
    auto menu = [&](const char* key) {
        itemLetters.clear();
        // Menu titles draw their letters from menuLetters_, which persists for LabelFields, while
        // items draw from itemLetters, which each new menu clears.
        QMenu* added = bar->addMenu(WithMnemonic(MenuText(key), &menuLetters_));
        added->setObjectName(QStringLiteral("Menu") + QString::fromLatin1(key));
        return added;
    };
    auto add = [&](QMenu* menu, const Item& item) {
        QAction* action = MakeAction(item.id, WithMnemonic(MenuText(item.key), &itemLetters),
                                     CommandIcon(MenuIds(), item.icon));
        action->setObjectName(QStringLiteral("Command%1").arg(item.id));
        action->setShortcuts(item.shortcuts);
        menu->addAction(action);
    };
    // The designed keys first (a menu shows the first); the keys every other
    // desktop program answers beside them.
    QMenu* file = menu("File");
    add(file, {kCommandNew, "New", "New", {QKeySequence(Qt::CTRL | Qt::Key_N)}});
    file->addSeparator();
    add(file,
        {kCommandAddInputFile, "Select Input File", "Add", {QKeySequence(Qt::CTRL | Qt::Key_O)}});
    add(file, {kCommandAddInputFolder,
               "Select Input Folder",
               "InFolder",
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}});
    add(file, {kCommandSelectOutputFolder, "Select Output Folder", "OutFolder", {}});
    file->addSeparator();
    // Exit carries two shortcuts; the menu shows the first.
    add(file, {kCommandExit,
               "Exit",
               "Exit",
               {QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)}});
    QMenu* converter = menu("Converter");
    add(converter, {kCommandConvert, "Convert", "Convert", {QKeySequence(Qt::Key_F5)}});
    add(converter, {kCommandPreview, "Preview", "Preview", {QKeySequence(Qt::Key_F6)}});
    converter->addSeparator();
    add(converter, {kCommandCustomConverter, "Custom Converter", "CustomConverter", {}});
    converter->addSeparator();
    add(converter, {kCommandPreferences,
                    "Preferences",
                    "Preferences",
                    {QKeySequence(Qt::CTRL | Qt::Key_Comma)}});
    QMenu* help = menu("Help");
    add(help, {kCommandManual, "Manual", "Help", {QKeySequence(Qt::Key_F1)}});
    help->addSeparator();
    add(help, {kCommandFeedback, "Send Feedback", "Email", {}});
    add(help, {kCommandHomepage, "Visit Homepage", "Web", {}});
    add(help, {kCommandUpdates, "Check For New Version", "Updates", {}});
    help->addSeparator();
    add(help, {kCommandAbout, "About", "About", {}});
    // Recorded for LayoutMainWindow.
    menuBarHeight_ = bar->sizeHint().height();
    // Relabels the fields with letters that avoid the new bar's; a no-op during construction.
    LabelFields();
}

void MainWindow::LabelFields() {
    if (!inputField_) return;
    // Copied so that the field labels take letters beyond the bar's without changing menuLetters_
    // itself.
    QString letters = menuLetters_;
    const std::pair<QLabel*, const char*> captions[] = {{inputLabel_, "Input File"},
                                                        {folderLabel_, "Output Folder"},
                                                        {formatLabel_, "Output Format"}};
    for (const auto& [label, key] : captions)
        label->setText(WithMnemonic(GeneralText(key), &letters));
}

void MainWindow::BuildToolbar() {
    if (toolbar_) {
        removeToolBar(toolbar_);
        delete toolbar_;
    }
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("MainToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    // The toolbar size follows "UI Size": code 2 gives 32-pixel icons.
    const int size = IconSizeForUiSize(settings_.uiSize);
    toolbar_->setIconSize(QSize(size, size));
    auto button = [&](CommandId id, const char* icon, const char* key) {
        // Passing the size lets CommandIcon add a whole-step enlargement when the theme picture is
        // smaller than it.
        QAction* action = MakeAction(id, MenuText(key), CommandIcon(ToolbarIds(), icon, size));
        action->setToolTip(MenuText(key));
        toolbar_->addAction(action);
    };
    button(kCommandNew, "New", "New");
    button(kCommandAddInputFile, "Add", "Select Input File");
    button(kCommandAddInputFolder, "InFolder", "Select Input Folder");
    button(kCommandSelectOutputFolder, "OutFolder", "Select Output Folder");
    toolbar_->addSeparator();
    button(kCommandPreferences, "Preferences", "Preferences");
    toolbar_->addSeparator();
    button(kCommandConvert, "Convert", "Convert");
    button(kCommandPreview, "Preview", "Preview");
    toolbar_->addSeparator();
    button(kCommandManual, "Help", "Manual");
    button(kCommandFeedback, "Email", "Send Feedback");
    button(kCommandHomepage, "Web", "Visit Homepage");
    button(kCommandUpdates, "Updates", "Check For New Version");
    addToolBar(Qt::TopToolBarArea, toolbar_);
    toolbarHeight_ = toolbar_->sizeHint().height();
    // During construction the notice does not exist yet; the constructor places it itself.
    if (notice_) notice_->move(10, height() - 70 - toolbarHeight_);
}

void MainWindow::BuildOptionButtons() {
    struct Button {
        CommandId id;
        const char* icon;
        const char* key;
        QPoint at;
    };
    // One button each beside the input field, the folder list and the format list.
    const Button buttons[3] = {
        {kCommandAddInputFile, "Add", "Select Input File", {364, 19}},
        {kCommandSelectOutputFolder, "OutFolder", "Select Output Folder", {364, 59}},
        {kCommandFormatOptions, "OutFormat", "Output Format Options", {396, 99}}};
    for (int n = 0; n < 3; ++n) {
        // On the first build the slots are null and deleting them does nothing; a rebuild removes
        // the old bars.
        delete optionButtons_[n];
        auto* bar = new QToolBar(panel_);
        bar->setObjectName(QStringLiteral("OptionButton%1").arg(n + 1));
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; padding: 0px; spacing: 0px; }"));
        QAction* action = MakeAction(buttons[n].id, MenuText(buttons[n].key),
                                     CommandIcon(MenuIds(), buttons[n].icon));
        action->setToolTip(MenuText(buttons[n].key));
        bar->addAction(action);
        // These positions fit the 510-pixel minimum width; LayoutMainWindow moves the bars to W -
        // 146, which equals 364 at that width.
        bar->setGeometry(QRect(buttons[n].at, QSize(24, 24)));
        // Reached with Tab after the control it serves.
        if (QWidget* button = bar->widgetForAction(action)) button->setFocusPolicy(Qt::StrongFocus);
        bar->show();
        optionButtons_[n] = bar;
    }
    OrderTabs();
}

void MainWindow::OrderTabs() {
    // Does nothing until the constructor has made the convert button, the last widget in the
    // order.
    if (!convertButton_) return;
    auto button = [this](int n) {
        // The tool button of the bar's first action, or null when the bar has no action.
        return optionButtons_[n]->widgetForAction(optionButtons_[n]->actions().value(0));
    };
    QWidget* order[] = {inputField_, button(0), folderList_,   button(1),
                        formatList_, button(2), convertButton_};
    // Each neighbouring pair is chained, and a pair with a null widget is skipped.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        if (order[i] && order[i + 1]) setTabOrder(order[i], order[i + 1]);
}

// Icons are fixed when set, so after a theme loads each control's icon is fetched again; empty
// folder rows stay without one.
void MainWindow::RefreshControlIcons() {
    convertButton_->setIcon(CommandIcon(ButtonIds(), QStringLiteral("Convert"), 64));
    for (int i = 0; i < folderList_->count(); ++i)
        if (!folderList_->itemText(i).isEmpty())
            folderList_->setItemIcon(i, CommandIcon(MenuIds(), QStringLiteral("FavFolder")));
    for (int i = 0; i < formatList_->count(); ++i)
        formatList_->setItemIcon(i, CommandIcon(MenuIds(), QStringLiteral("New")));
}

// Empty extensions get no row and at most 128 formats are scanned, so each row keeps its extension
// index as data. With formats bmp, empty, png and output format png, the rows are BMP and PNG with
// data 0 and 2, and row 1 is selected; an unknown format selects row 0.
void MainWindow::FillFormatList(QComboBox* list, bool withDescriptions) {
    list->clear();
    int selected = 0;
    const QStringList& formats = OutputExtensions();
    for (int i = 0; i < formats.size() && i < 128; ++i) {
        if (formats[i].isEmpty()) continue;
        QString text = formats[i].toUpper();
        if (withDescriptions)
            text += QStringLiteral(" (") + OutputFormat(formats[i]).description + QLatin1Char(')');
        list->addItem(CommandIcon(MenuIds(), QStringLiteral("New")), text, i);
        if (formats[i] == settings_.outputFormat) selected = list->count() - 1;
    }
    list->setCurrentIndex(selected);
}

void MainWindow::FinishSetup() {
    if (settings_.isMaximized) setWindowState(windowState() | Qt::WindowMaximized);
    // An empty row so the folder list is never empty when no recent folders exist.
    if (settings_.recentOutFolders.isEmpty()) folderList_->addItem(QString());
    FillFormatList(formatList_, true);
    ClearForNew();
    show();
    // Laid out after show, when the window's real size and bar heights are known.
    LayoutMainWindow();
}

void MainWindow::LayoutMainWindow() {
    const int W = width(), H = height();
    // With height 260, a 22-pixel menu bar, 30-pixel toolbar and 20-pixel status bar, the panel is
    // 260 - 22 - 30 - 20 - 40 = 148 pixels high.
    panel_->setGeometry(0, 0, W, H - menuBarHeight_ - toolbarHeight_ - statusBarHeight_ - 40);
    // 160 pixels stay free on the right: at width 510 the fields are 350 wide, the option bars
    // start at 364 and the convert button at 400, as the constructor placed them.
    inputField_->resize(W - 160, inputField_->height());
    folderList_->resize(W - 160, folderList_->height());
    formatList_->resize(W - 160, formatList_->height());
    const int ys[3] = {19, 59, 99};
    for (int n = 0; n < 3; ++n)
        optionButtons_[n]->setGeometry(W - 146, ys[n], 24, 24);
    convertButton_->move(W - 110, convertButton_->y());
    notice_->move(10, H - 70 - toolbarHeight_);
    update();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutMainWindow();
}

void MainWindow::SetStatusText(const QString& text) {
    status_->setText(text);
}
QString MainWindow::StatusText() const {
    return status_->text();
}

// Runs the command of an action's id; an unknown id does nothing.
void MainWindow::Dispatch(CommandId commandId) {
    switch (commandId) {
    case kCommandNew:
        ClearForNew();
        break;
    case kCommandExit:
        quit_ = true;
        close();
        break;
    case kCommandAddInputFile:
        SelectInputFile();
        break;
    case kCommandAddInputFolder:
        SelectInputFolder();
        break;
    case kCommandPreview:
        ShowPreview();
        break;
    case kCommandSelectOutputFolder:
        SelectOutputFolder();
        break;
    case kCommandConvert:
        BatchRun();
        break;
    case kCommandPreferences:
        OpenPreferences(kPageGeneral);
        break;
    case kCommandFormatOptions:
        OpenPreferences(kPageOutput);
        break;
    case kCommandUpdates:
        CheckForUpdates();
        break;
    case kCommandCustomConverter: {
        // Modal dialogs; activating the window afterwards gives it back the focus.
        CustomConverterDialog dialog(this, openUrl);
        dialog.exec();
        activateWindow();
        break;
    }
    case kCommandManual:
        // A missing manual is said where it was looked for; the desktop would
        // show only an error about a file it was never given.
        if (const QUrl manual = ManualUrl(); !manual.isEmpty())
            OpenPlace(manual);
        else
            ShowWarning(this,
                        FormatText(GetText(QStringLiteral("Msg"), QStringLiteral("No manual")),
                                   ManualPath()));
        break;
    case kCommandFeedback:
        OpenPlace(FeedbackUrl());
        break;
    case kCommandHomepage:
        // Strict parsing leaves a malformed address invalid rather than repairing it.
        OpenPlace(QUrl(ProductPage(), QUrl::StrictMode));
        break;
    case kCommandAbout: {
        AboutWindow about(this, openUrl);
        about.exec();
        activateWindow();
        break;
    }
    default:
        break;
    }
}

void MainWindow::OpenPlace(const QUrl& url) {
    // When no opener is set or it reports failure, the warning names a local file by its path and
    // anything else by its full address.
    if (openUrl && openUrl(url)) return;
    const QString place = url.isLocalFile() ? url.toLocalFile() : url.toString();
    ShowWarning(this,
                FormatText(GetText(QStringLiteral("Msg"), QStringLiteral("No handler")), place));
}

void MainWindow::CheckForUpdates() {
    // Guards against a second check starting while the nested loop below is still running.
    if (checkingUpdates_) return;
    checkingUpdates_ = true;
    // The fetch may wait up to its whole time limit: the window keeps painting
    // but takes no commands meanwhile.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString answer;
    std::atomic<bool> done{false};
    QEventLoop loop;
    const QString url = VersionFileUrl();
    const int timeout = updateTimeoutMs;
    // Only the worker writes answer, and the window reads it only after join.
    std::thread fetch([&] {
        answer = FetchUrlText(url, AppTitle(), timeout);
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!done) loop.exec();
    fetch.join();
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    checkingUpdates_ = false;

    const QString msg = QStringLiteral("Msg");
    switch (ClassifyVersionText(answer)) {
    case UpdateAnswer::ConnectionProblem:
        ShowMessage(this, MessageKind::Error, GetText(msg, QStringLiteral("Error")),
                    GetText(msg, QStringLiteral("Internet connection problems")));
        break;
    case UpdateAnswer::NewVersion:
        if (AskYesNo(this, GetText(msg, QStringLiteral("New Update")),
                     GetText(msg, QStringLiteral("New Update Text")), MessageKind::Question))
            OpenPlace(QUrl(ProductPage()));
        break;
    case UpdateAnswer::UpToDate:
        ShowMessage(this, MessageKind::Information, GetText(msg, QStringLiteral("No Update")),
                    GetText(msg, QStringLiteral("No Update Text")));
        break;
    }
}

void MainWindow::ScheduledUpdateCheck() {
    if (!UpdateCheckDue(settings_, LocalNowSeconds())) return;
    const QString msg = QStringLiteral("Msg");
    const bool yes =
        AskYesNo(this, GetText(msg, QStringLiteral("Check for Updates")),
                 GetText(msg, QStringLiteral("Ask check for updates")), MessageKind::Question);
    if (yes) CheckForUpdates();
    // Recorded whether or not the user agreed to the check.
    settings_.updateDate = int32_t(LocalNowSeconds());
}

void MainWindow::OpenPreferences(int page) {
    PreferencesDialog dialog(this, settings_, page, themes_);
    dialog.exec();
    activateWindow();
}

// ToolbarSize reloads only the toolbar pictures before rebuilding the toolbar; Theme reloads every
// set, then rebuilds menu, toolbar, option buttons and control icons. Pictures are loaded first
// because the builds copy them into icons. Any other reload value only reselects the format,
// refreshes the folder list when needed and refreshes the preview.
void MainWindow::ApplyPreferences(int outputFormatIndex, InterfaceReload reload) {
    if (reload == InterfaceReload::ToolbarSize) {
        LoadTheme(settings_, themes_, kToolbarIcons);
        BuildToolbar();
        LayoutMainWindow();
    } else if (reload == InterfaceReload::Theme) {
        LoadTheme(settings_, themes_);
        BuildMenu();
        BuildToolbar();
        BuildOptionButtons();
        RefreshControlIcons();
        LayoutMainWindow();
    }
    // A negative or out-of-range index leaves the current selection.
    if (outputFormatIndex >= 0 && outputFormatIndex < formatList_->count())
        formatList_->setCurrentIndex(outputFormatIndex);
    // The folder list is rebuilt only when its row count differs from the configured number of
    // folders.
    if (folderList_->count() != settings_.outFoldersNumber) RefreshOutputFolderList();
    RefreshPreview();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // While a conversion runs the window is disabled and cannot be closed.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // Closing by any means marks the program to quit, as Exit does.
    quit_ = true;
    event->accept();
}

} // namespace tarvix
