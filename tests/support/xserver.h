// The X server read and driven on the program's own connection, so that it takes the test's
// requests in order with the program's.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// What the screen shows in rect (screen coordinates), as the X server holds it.
wxImage ScreenPart(const wxRect& rect);

// Waits until the X server has handled every request the program sent so far; the events they
// caused are then in the program's queue.
void SyncWithServer();

// Moves the real pointer to the point of the screen.
void PointerMove(const wxPoint& screen);

// Presses (down) or releases a real mouse button (1 left, 2 middle, 3 right) where the pointer is.
void PointerButton(int button, bool down);

// Presses and releases a real mouse button (1 left, 2 middle, 3 right) where the pointer is. The
// X server takes the click after everything the program asked of it so far, and the events it
// sends back wait, in the program's queue, behind the events those requests brought.
void PointerClick(int button);
