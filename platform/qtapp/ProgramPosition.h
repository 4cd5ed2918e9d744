#pragma once
// A top-level window shown at the place the program moved it to, as the
// program's own suggestion to the window manager (a program-specified
// position in its size hints). The toolkit asks for a user-specified
// position, which a window manager takes as it stands, also where the
// frame then leaves the screen; a program-specified one it keeps on the
// screen, title bar included. Without a window manager the window shows at
// that place as before.
class QWidget;

namespace qtapp {

// Shows the window (as QWidget::show does) with its position given as the
// program's suggestion on an X server; on other platforms as show() does.
void ShowAtProgramPosition(QWidget& window);

}  // namespace qtapp
