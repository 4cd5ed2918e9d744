#pragma once
// What a user's hands do, for the UI driver: the pointer moved to a point of
// a widget and a button pressed and released there, keys pressed on the
// keyboard. On an X server it all goes through the server (support/
// UiXInput.h), so the window manager and the toolkit see a user's input;
// elsewhere through the toolkit's entry for the window system's input. Either
// way the toolkit routes it as a user's: to the window under the pointer or
// the open popup, to the focus widget for keys, nowhere when a modal window
// blocks the window. The program takes the input from its event loop, after
// these calls return.
#include <Qt>
#include <QPoint>
#include <QString>

class QWidget;

namespace uidriver {

// The pointer goes to the widget's point (local coordinates) and `button`
// is pressed and released there.
void ClickAt(QWidget* widget, QPoint local, Qt::MouseButton button);

// The pointer goes to the widget's point (local coordinates), no button
// pressed: it rests there as a user's hand does over what they read.
void MoveTo(QWidget* widget, QPoint local);

// Whether a click at the global point now would make a double click of the
// click before (a user waits a moment before clicking the same place again).
bool TooSoonForAClickAt(QPoint global);

// Whether the window system shows the widget's window at the global point
// now. On an X server the program's requests reach the server after the
// toolkit took them, so for a moment a dialog just closed can still lie
// over the point, or a window just shown not be there yet.
bool WindowSystemShowsAt(QWidget* widget, QPoint global);

// How long a window keeps its place, and the focus its window, before the
// driver acts there: a moment under a window manager, which places windows
// and gives each new one the focus in turn; without one (offscreen), from
// one look to the next.
int RestMs();

// Whether keys pressed now go to the toolkit's focus window: every window
// shown has come up and the focus has rested in one of them (RestMs); on an
// X server the server's keyboard focus is in it too.
bool FocusAtRest();

// Presses and releases the key, the modifiers held, in the window that has
// the keyboard focus.
void PressKey(int key, Qt::KeyboardModifiers modifiers);

// Types the text there key by key ("\n" an Enter).
void TypeText(const QString& text);

// From here on the input of a new step is counted.
void BeginInput();
// The input of the step reached the program: its last key or button has
// come up in one of the program's windows.
bool InputArrived();
// It has arrived and the program is at work on none of it (no loop it
// opened runs, no handler of it processes messages).
bool InputReturned();
// The program is at work on no input of any step: the handlers of the steps
// that went on while their work waited (a dialog's loop, a save after it)
// have returned too.
bool InputIdle();

// The offscreen platform has no window manager: every window shown takes
// the focus, a popup too, and keeps it once hidden. There the driver does
// the window manager's part: a click activates the window it goes to (click
// to focus), and a focus window gone hidden gives the focus to the window
// on top; true while that is under way. Elsewhere it does nothing.
bool SettleFocus();

}  // namespace uidriver
