/*
 * Builds the preferences dialog from the page tables in PreferencePages(): a page list on the
 * left, one content page per table entry on the right, and one row of caption and controls per
 * PreferenceRow, with some pages holding alternative areas of rows that swap in and out. Every
 * row's widgets are kept in rows_ under the row's id, and rowOrder_ records build order; loading,
 * storing and the enable, show and area rules all walk that order. Combo boxes and check boxes
 * re-run ApplyDependencies whenever they change. OK stores every row into the shared Settings,
 * saves the configuration file and has the main window apply it; Defaults resets the settings
 * instead, and Cancel leaves them untouched.
 */
#include "ui/PreferencesDialog.h"

#include "core/AppInfo.h"
#include "core/StringTable.h"
#include "settings/Config.h"
#include "settings/SettingsTable.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/PreferenceControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <algorithm>

namespace tarvix {
namespace {

// Upper bound for the start page: the constructor clamps startPage into 0 to kPageCount - 1, and
// ShowPage separately ignores any index outside the pages actually built.
constexpr int kPageCount = 9;

} // namespace

// Rows lacking a group or a key have no setting definition and yield null before any lookup.
const SettingDef* RowSetting(const PreferenceRow& row) {
    if (!row.group || !row.key) return nullptr;
    return FindSetting(QString::fromLatin1(row.group), QString::fromLatin1(row.key));
}

// Everything is placed at fixed pixel positions in a 600 by 350 dialog instead of through layouts,
// so the numbers below must agree: the page list and content pages end at y 305, leaving the
// buttons the strip from 315 to 340.
PreferencesDialog::PreferencesDialog(MainWindow* main, Settings& settings, int startPage,
                                     QList<ThemeEntry> themes)
    : QDialog(main), main_(main), settings_(settings), themes_(std::move(themes)) {
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(Pref("Title"));
    setFixedSize(600, 350);
    setModal(true);

    pageList_ = new QTreeWidget(this);
    pageList_->setObjectName(QStringLiteral("PageList"));
    pageList_->setGeometry(10, 10, 120, 295);
    pageList_->setHeaderHidden(true);
    pageList_->setRootIsDecorated(false);
    pageList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // One list item per page table entry, in table order, so an item's index in the list is the
    // page index used by ShowPage and pages_.
    for (const PreferencePage& page : PreferencePages())
        pageList_->addTopLevelItem(new QTreeWidgetItem(QStringList{Pref(page.key)}));

    // The white boxed strip lies behind the bold page title label, both across the top of the
    // content side.
    auto* strip = new QFrame(this);
    strip->setGeometry(140, 10, 450, 30);
    strip->setFrameShape(QFrame::Box);
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("PageTitle"));
    title_->setGeometry(150, 17, 330, 20);
    QFont titleFont = QApplication::font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    title_->setFont(titleFont);

    for (const PreferencePage& page : PreferencePages()) {
        // Scrolling hands back the widget placed on the dialog and the inner widget the rows are
        // built in; the table's inner height decides how tall the scrolled content starts out.
        const auto [container, inner] = Scrolling(this, page.innerHeight);
        container->setObjectName(QStringLiteral("Page/") + QLatin1String(page.key));
        container->setGeometry(140, 50, 450, 255);
        BuildRows(inner, page.rows);
        // Measured before the areas are added, so only the page's own rows count: with a table
        // height of 300 and rows ending at 340, the inner widget becomes 349 tall. Pages without a
        // positive height keep their built size.
        if (page.innerHeight > 0)
            inner->setFixedHeight(std::max(page.innerHeight, inner->childrenRect().bottom() + 9));
        for (const PreferenceArea& area : page.areas) {
            // Each area is a child of the page's inner widget, so it scrolls with the page; at y
            // 40 and 215 tall it fills the page's 255 pixels below the top 40.
            const auto [box, areaInner] = Scrolling(inner, area.innerHeight);
            const QString name = QLatin1String(page.key) + QLatin1Char('/') + area.name;
            box->setObjectName(QStringLiteral("Area/") + name);
            box->setGeometry(0, 40, 450, 215);
            box->hide();
            // Keyed "pageKey/areaName", the form AreaWidget and ShowArea build; every area starts
            // hidden until ApplyDependencies picks one.
            areas_.insert(name, box);
            BuildRows(areaInner, area.rows);
            // Rows added to an area grow its room: a row below the room
            // could never be scrolled to.
            if (area.innerHeight > 0)
                areaInner->setFixedHeight(
                    std::max(area.innerHeight, areaInner->childrenRect().bottom() + 9));
            // Only areas and pages given a positive scrolling height get this, the same condition
            // that sized them.
            if (area.innerHeight > 0) KeepWheelForScrolling(areaInner);
        }
        if (page.innerHeight > 0) KeepWheelForScrolling(inner);
        // Pages start hidden; the ShowPage call at the end of the constructor reveals one.
        container->hide();
        pages_ << container;
    }

    defaults_ = new QPushButton(DialogText("Defaults"), this);
    defaults_->setGeometry(10, 315, 80, 25);
    ok_ = new QPushButton(DialogText("OK"), this);
    ok_->setGeometry(420, 315, 80, 25);
    // Enter in the dialog activates OK.
    ok_->setDefault(true);
    cancel_ = new QPushButton(DialogText("Cancel"), this);
    cancel_->setGeometry(510, 315, 80, 25);
    connect(ok_, &QPushButton::clicked, this, &PreferencesDialog::OnOk);
    // Cancel goes straight to reject, so edits in the controls never reach the settings.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults_, &QPushButton::clicked, this, &PreferencesDialog::OnDefaults);
    // A null item, as when the current item is cleared, changes nothing.
    connect(pageList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) ShowPage(pageList_->indexOfTopLevelItem(item));
    });

    // The default choosers are modal Qt dialogs over this one; each turns a cancel into an empty
    // result: an invalid colour from QColorDialog here, ok left false by QFontDialog below.
    chooseColor = [this](const QColor& start) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(start, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    chooseFont = [this](const QFont& start) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    // A cancelled file dialog returns an empty path, which is passed on unchanged.
    chooseImage = [this](const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(this, DialogText("Select Watermark Image"), start,
                                            filter);
    };

    // Values are loaded only once every row exists, in build order; check boxes and combo boxes
    // may already fire ApplyDependencies while loading, so the call after the loop settles the
    // enabled, visible and area state on the fully loaded values.
    for (const QString& id : rowOrder_)
        LoadRow(rows_[id]);
    ApplyDependencies();

    // The list's current item is set through ShowPage, so the page list and the visible page agree
    // from the start.
    ShowPage(std::clamp(startPage, 0, kPageCount - 1));
    pageList_->setFocus();
    // Centred over the main window: with its centre at (800, 500) the dialog's top-left goes to
    // (500, 325). Without a main window the default placement stays.
    if (main_) move(main_->geometry().center() - QPoint(width() / 2, height() / 2));
}

// A row's vertical place comes from its index within this one list, so a page and each of its
// areas count their rows from 0 separately.
QWidget* PreferencesDialog::BuildRows(QWidget* parent, const std::vector<PreferenceRow>& rows) {
    for (size_t k = 0; k < rows.size(); ++k)
        BuildRow(parent, rows[k], int(k));
    return parent;
}

void PreferencesDialog::BuildRow(QWidget* parent, const PreferenceRow& row, int k) {
    RowWidgets w;
    w.row = &row;
    // The id names the control, prefixes its caption's name and keys rows_; Control, Companion and
    // the dependency rules all look rows up by it.
    const QString id = row.Id();
    w.caption = new QLabel(Pref(row.caption), parent);
    w.caption->setObjectName(id + QStringLiteral(":caption"));
    w.caption->setGeometry(kCaptionLeft, RowTop(k) + 3, kCaptionWidth, 20);
    w.caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // CreateRowControls has to set w.control, which is used without a null check right after.
    CreateRowControls(parent, w, k);
    w.control->setObjectName(id);
    // Read out with its control by screen readers, and the caption of a
    // translation that marks a letter moves to it.
    w.caption->setBuddy(w.control);
    // A hidden row is still loaded and stored like any other; only its caption, control and spin
    // box are hidden.
    if (row.hidden) {
        w.caption->hide();
        w.control->hide();
        if (w.spin) w.spin->hide();
    }
    // Every control another row depends on re-applies the rules.
    if (auto* combo = qobject_cast<QComboBox*>(w.control))
        connect(combo, &QComboBox::currentIndexChanged, this,
                &PreferencesDialog::ApplyDependencies);
    if (auto* check = qobject_cast<QCheckBox*>(w.control))
        connect(check, &QCheckBox::toggled, this, &PreferencesDialog::ApplyDependencies);
    // w.row points at the table entry itself, so the page table has to stay in place for the
    // dialog's life.
    rows_.insert(id, w);
    // rowOrder_ fixes the order of loading, storing and rule application, which iterating the hash
    // would not.
    rowOrder_ << id;
}

// The pointer points into rows_, which changes only while rows are built in the constructor, so it
// stays valid afterwards.
const PreferencesDialog::RowWidgets* PreferencesDialog::Row(const QString& id) const {
    auto it = rows_.constFind(id);
    return it == rows_.constEnd() ? nullptr : &it.value();
}

QWidget* PreferencesDialog::Control(const QString& id) const {
    const RowWidgets* w = Row(id);
    return w ? w->control : nullptr;
}

// Part names are compared exactly; an unknown name, an unknown id or a part the row's kind did not
// create gives null.
QWidget* PreferencesDialog::Companion(const QString& id, const char* part) const {
    const RowWidgets* w = Row(id);
    if (!w) return nullptr;
    const QLatin1String p(part);
    if (p == QLatin1String("caption")) return w->caption;
    if (p == QLatin1String("unit")) return w->unit;
    if (p == QLatin1String("spin")) return w->spin;
    if (p == QLatin1String("field")) return w->field;
    if (p == QLatin1String("button")) return w->button;
    return nullptr;
}

// Null when the page has no area of that name.
QWidget* PreferencesDialog::AreaWidget(const QString& page, const QString& area) const {
    return areas_.value(page + QLatin1Char('/') + area);
}

// Enabling reaches all six parts of a row, while SetRowVisible touches only caption, control and
// spin box.
void PreferencesDialog::SetRowEnabled(const QString& id, bool on) {
    const RowWidgets* w = Row(id);
    if (!w) return;
    for (QWidget* part :
         {static_cast<QWidget*>(w->caption), w->control, w->unit, w->spin, w->field, w->button})
        if (part) part->setEnabled(on);
}

void PreferencesDialog::SetRowVisible(const QString& id, bool on) {
    const RowWidgets* w = Row(id);
    if (!w) return;
    for (QWidget* part : {static_cast<QWidget*>(w->caption), w->control, w->spin})
        if (part) part->setVisible(on);
}

// Only areas of the given page are touched: the matching one is shown and its siblings hidden, so
// a name matching none hides them all. Areas of other pages keep their state.
void PreferencesDialog::ShowArea(const QString& page, const QString& area) {
    const QString prefix = page + QLatin1Char('/');
    for (auto it = areas_.constBegin(); it != areas_.constEnd(); ++it)
        if (it.key().startsWith(prefix)) it.value()->setVisible(it.key() == prefix + area);
}

// The id is built as "group/key", the form row ids take; a missing row or a control of another
// kind gives -1.
int PreferencesDialog::RowValue(const char* group, const char* key) const {
    const QWidget* control =
        Control(QString::fromLatin1(group) + QLatin1Char('/') + QString::fromLatin1(key));
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentIndex();
    if (auto* check = qobject_cast<const QCheckBox*>(control)) return check->isChecked() ? 1 : 0;
    return -1;
}

void PreferencesDialog::ApplyDependencies() {
    // Each page's area follows its first row: a format row by the format it
    // shows, any other by its index.
    for (const PreferencePage& page : PreferencePages()) {
        if (page.areas.empty()) continue;
        // A page with areas needs at least one row; its first row picks the area.
        const PreferenceRow& first = page.rows.front();
        auto* combo = qobject_cast<QComboBox*>(Control(first.Id()));
        QString shown;
        // For an input format row the combo's item data is the area name itself; for an output
        // format row the data indexes OutputExtensions, whose entry names the area. Otherwise the
        // area whose choice equals the first row's value is shown, the last one when several
        // match.
        if (first.special == RowSpecial::InputFormat)
            shown = combo ? combo->currentData().toString() : QString();
        else if (first.special == RowSpecial::OutputFormat)
            shown = OutputExtensions().value(combo ? combo->currentData().toInt() : -1);
        else
            for (const PreferenceArea& area : page.areas)
                if (area.choice == RowValue(first.group, first.key)) shown = area.name;
        ShowArea(QLatin1String(page.key), shown);
    }
    // Every other rule stands beside the row it governs.
    for (const QString& id : rowOrder_) {
        const PreferenceRow& row = *rows_[id].row;
        // A rule compares a row of the same group with the given value: with value 1 on a check
        // box, the row is enabled only while the box is checked; visibility below works the same
        // way.
        if (row.enabledWhen.key)
            SetRowEnabled(id, RowValue(row.group, row.enabledWhen.key) == row.enabledWhen.value);
        if (row.visibleWhen.key)
            SetRowVisible(id, RowValue(row.group, row.visibleWhen.key) == row.visibleWhen.value);
    }
}

void PreferencesDialog::ShowPage(int page) {
    // Out-of-range pages are ignored, leaving the current page as it was.
    if (page < 0 || page >= pages_.size()) return;
    currentPage_ = page;
    title_->setText(Pref(PreferencePages()[size_t(page)].key));
    for (int i = 0; i < pages_.size(); ++i)
        pages_[i]->setVisible(i == page);
    QTreeWidgetItem* item = pageList_->topLevelItem(page);
    // The guard ends the round trip: setting the item emits currentItemChanged, whose handler
    // calls ShowPage again with the same page, and that call finds the item already current.
    if (pageList_->currentItem() != item) pageList_->setCurrentItem(item);
    // The title strip stays under the title; the strip is drawn first.
    title_->raise();
}

// A size change asks for a toolbar reload and a theme change for a theme reload; the theme is
// checked second, so it wins when both changed.
void PreferencesDialog::NoteInterfaceChanges() {
    auto* size = qobject_cast<QComboBox*>(Control(QStringLiteral("Interface/UI Size")));
    auto* theme = qobject_cast<QComboBox*>(Control(QStringLiteral("Interface/UI Theme")));
    if (size && size->currentIndex() != settings_.uiSize) reload_ = InterfaceReload::ToolbarSize;
    if (theme && theme->currentData().toString() != settings_.uiTheme)
        reload_ = InterfaceReload::Theme;
}

void PreferencesDialog::SaveAndApply() {
    // The file is replaced only once it is whole; a failure leaves the old one
    // and must not pass unnoticed, since the user's edits would be lost at the
    // next start.
    if (!SaveConfiguration(settings_, settings_.configPath))
        ShowWarning(
            this, FormatText(GetText(QStringLiteral("Msg"), QStringLiteral("Unable to save file")),
                             settings_.configPath));
    // The main window gets the output format index, -1 when that control is absent, and the reload
    // request gathered by NoteInterfaceChanges.
    auto* format = qobject_cast<QComboBox*>(Control(QStringLiteral("Output/Format")));
    if (main_) main_->ApplyPreferences(format ? format->currentIndex() : -1, reload_);
}

void PreferencesDialog::OnOk() {
    // Compares what the controls show with the stored settings, so it has to run before StoreRow
    // copies the controls over them.
    NoteInterfaceChanges();
    for (const QString& id : rowOrder_)
        StoreRow(rows_[id]);
    Settings& s = settings_;
    // Correction is on when any adjustment differs from neutral: brightness 0, contrast 0, gamma
    // 1.0 and no invert give 0; a contrast of 10 alone gives 1.
    s.doImageColorCorrection = (s.imageBrightness != 0 || s.imageContrast != 0 ||
                                s.imageGamma != 1.0f || s.imageInvert != 0)
                                   ? 1
                                   : 0;
    // accept() follows even when saving failed, after the warning.
    SaveAndApply();
    accept();
}

void PreferencesDialog::OnDefaults() {
    if (!AskYesNo(this, GetText(QStringLiteral("Msg"), QStringLiteral("Reset to Defaults")),
                  GetText(QStringLiteral("Msg"), QStringLiteral("Ask reset to defaults")),
                  MessageKind::Question))
        return;
    // The config path is held across the reset and put back, so the save that follows writes to
    // the file this run was using.
    const QString configPath = settings_.configPath;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen an empty size is passed.
    ResetSettings(settings_, false, screen ? screen->size() : QSize());
    settings_.configPath = configPath;
    NoteInterfaceChanges();
    // The reset values are saved and applied directly; the controls are not reloaded since the
    // dialog closes.
    SaveAndApply();
    accept();
}

} // namespace tarvix
