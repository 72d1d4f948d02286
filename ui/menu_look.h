#pragma once

class QMenuBar;

namespace vm {

// Gives the menu bar and each of its drop-downs the program's look (MenuStyle), the desktop's
// menu font as it is now, and each item its 16 x 16 icon; then typing in the menus follows
// the program's rules (MenuKeys). Call once, after the menu is built.
void applyMenuLook(QMenuBar* bar);

}  // namespace vm
