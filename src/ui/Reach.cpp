/*
 * Gives captions keyboard mnemonics and keeps top-level windows within a screen's available area.
 * WithMnemonic escapes the caption's own ampersands and marks the first letter or digit not yet in
 * the caller's used string, adding it there, so captions built in turn with one string get
 * distinct keys. KeepOnScreen shrinks a window that is too large and moves it by PlaceInside.
 * KeepWindowsOnScreen installs one application-wide filter that calls KeepOnScreen whenever a
 * top-level window other than a popup or tooltip is shown.
 */
#include "ui/Reach.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tarvix {

// used must not be null. With used "f", "File & Folder" becomes "File && Folder". No word start is
// free, since both F's are taken ignoring case, so the second pass takes the i and gives "F&ile &&
// Folder" with used "fi". A character right after an ampersand is never chosen.
QString WithMnemonic(const QString& text, QString* used) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto free = [&](QChar c) { return c.isLetterOrNumber() && !used->contains(c.toLower()); };
    int at = -1;
    for (int i = 0; i < escaped.size() && at < 0; ++i)
        if (free(escaped[i]) && (i == 0 || !escaped[i - 1].isLetterOrNumber()) &&
            (i == 0 || escaped[i - 1] != QLatin1Char('&')))
            at = i;
    for (int i = 0; i < escaped.size() && at < 0; ++i)
        if (free(escaped[i]) && (i == 0 || escaped[i - 1] != QLatin1Char('&'))) at = i;
    if (at < 0) return escaped;
    used->append(escaped[at].toLower());
    return escaped.left(at) + QLatin1Char('&') + escaped.mid(at);
}

// The max keeps std::clamp's bounds in order when the window is wider or taller than room; then it
// lies at room's left or top. With room 0..1919 wide, a window 300 wide at x 1800 goes to 1620.
QPoint PlaceInside(const QRect& window, const QRect& room) {
    return {std::clamp(window.x(), room.left(),
                       std::max(room.left(), room.right() + 1 - window.width())),
            std::clamp(window.y(), room.top(),
                       std::max(room.top(), room.bottom() + 1 - window.height()))};
}

void KeepOnScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const QRect frame = window->frameGeometry();
    // The screen under the frame's centre comes first, then the window's own screen, then the
    // primary one.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    if (room.isEmpty() || room.contains(frame)) return;
    // The frame's decorations stay as they are; only the inner size shrinks.
    const QSize decorations = frame.size() - window->size();
    // The inner size never drops below minimumSize. A window whose minimum is too large still
    // overflows and is placed at the room's top-left.
    const QSize inner =
        window->size().boundedTo(room.size() - decorations).expandedTo(window->minimumSize());
    if (inner != window->size()) window->resize(inner);
    const QSize outer = inner + decorations;
    window->move(PlaceInside(QRect(frame.topLeft(), outer), room));
}

namespace {

class ScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Menus and tips place themselves against the screen already.
            if (widget->isWindow() && !(widget->windowType() == Qt::Popup) &&
                !(widget->windowType() == Qt::ToolTip))
                KeepOnScreen(widget);
        }
        // Returns false so the Show event still reaches the widget.
        return false;
    }
};

} // namespace

void KeepWindowsOnScreen() {
    // The static pointer makes later calls do nothing. The filter is parented to the application
    // and lives as long as it does.
    static ScreenKeeper* keeper = nullptr;
    if (keeper || !qApp) return;
    keeper = new ScreenKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace tarvix
