#pragma once
// A user's hands on an X server, for the UI driver: the pointer moved and
// its buttons and the keys pressed through the server's test extension, so
// the server, the window manager and the toolkit take them as they take a
// user's (click to focus, the window under the pointer, the grab of an open
// menu, the focus window for keys). Coordinates are the screen's.
namespace uidriver::x {

// The program's windows are on an X server with the test extension.
bool Available();

void MovePointer(int x, int y);
// Button 1 left, 2 middle, 3 right.
void Button(int button, bool down);

// A key given by its X key symbol, with the modifiers held around it
// (Control, Shift, Alt; Shift also where the symbol needs it); the number
// of keys it released, 0 when no key of the keyboard gives the symbol.
struct TModifiers {
    bool control = false;
    bool shift = false;
    bool alt = false;
};
int Key(unsigned long symbol, TModifiers held);
// Whether a key of the keyboard gives the symbol.
bool HasKey(unsigned long symbol);

// What the server shows now, once it made all the program (on its own
// connection `program`) asked of it so far: whether the window at the
// screen's point is the window `id` or holds it (its frame), and whether
// the server's keyboard focus is in the window `id`.
void Sync(void* program);
bool ShowsAt(unsigned long id, int x, int y);
bool HasFocus(unsigned long id);

}  // namespace uidriver::x
