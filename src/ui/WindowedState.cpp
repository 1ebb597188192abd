#include "ui/WindowedState.h"

#include "ui/Reach.h"

#include <QWidget>
#include <algorithm>

namespace tarvix {

void StoreWindowState(const QWidget& window, Settings& settings) {
    // A minimised window may still carry its maximised flag: minimised wins.
    if (window.isMinimized()) return;
    if (window.isMaximized()) {
        settings.isMaximized = 1;
    } else {
        settings.isMaximized = 0;
        settings.width = window.width();
        settings.height = window.height();
        settings.x = window.x();
        settings.y = window.y();
    }
}

void FitWindowToScreen(Settings& settings, const QRect& available) {
    if (available.isEmpty()) return;
    // Only the width can change; a size no screen has shrinks to the screen.
    settings.height = 260;
    settings.width = std::clamp(settings.width, 510, std::max(510, available.width()));
    // A place off the screen (a screen that is gone, a smaller one) is moved
    // the shortest way on, so every control is in reach.
    const QPoint at =
        PlaceInside(QRect(settings.x, settings.y, settings.width, settings.height), available);
    settings.x = at.x();
    settings.y = at.y();
}

} // namespace tarvix
