#pragma once
// Every window within reach: of the keyboard, through mnemonics chosen when a
// caption is shown (a translation may change any caption), and of the screen,
// wherever a saved place or a parent would put a window.

#include <QRect>
#include <QString>

class QWidget;

namespace tarvix {

// text with a mnemonic: the first letter or digit starting a word that used
// does not hold yet, else the first free letter or digit anywhere; used gains
// it (compared without case). A text without a free one gets none. An
// ampersand of the text itself is doubled so it shows as one.
QString WithMnemonic(const QString& text, QString* used);

// Where a window rectangle no larger than room goes to lie inside it, moved
// the shortest way.
QPoint PlaceInside(const QRect& window, const QRect& room);

// Moves a top-level window wholly inside the available area of the screen it
// is on (or the nearest one), shrinking it first when it is larger.
void KeepOnScreen(QWidget* window);

// Installed once on the application: every window and dialog that is shown is
// kept on screen, whoever placed it.
void KeepWindowsOnScreen();

} // namespace tarvix
