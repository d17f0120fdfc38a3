// Test programs start the GUI library once, under the display the test command provides.
#pragma once

#include <wx/app.h>

#include <functional>

class wxWindow;

// Each test program defines this: the application object its code expects.
wxApp* CreateTestApp();

// Runs every event that is waiting, so that paints, sizes and queued calls have happened.
void PumpEvents();

// Runs the event loop until done() holds, waiting for each next event as long as it takes: a test
// waits for what it needs (a paint, an input event), never for a time.
void DispatchUntil(const std::function<bool()>& done);

// Asks a frame to close as the window manager's close button does, through the toolkit's own
// close request, so that the library handles it as it handles the user's: not while a modal
// dialog stands, for one.
void CloseFromWindowManager(wxWindow* frame);
