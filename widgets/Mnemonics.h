#pragma once

// Gives menu items their Alt letters.

#include <QList>

class QAction;

namespace widgets {

// Gives each action of a menu or menu bar that has none a mnemonic (Alt + the underlined
// letter), and so on down its submenus: the first letter of a word that no sibling has
// taken, else any free letter of its text. Captions that already mark one keep it.
void giveMnemonics(const QList<QAction*>& actions);

}  // namespace widgets
