// Test programs start the GUI library once, under the display the test command provides.
#pragma once

#include <wx/app.h>

#include <functional>

class wxWindow;

// Each test program defines this: the application object its code expects.
wxApp* CreateTestApp();

// Runs every event that is waiting, so that paints, sizes and queued calls have happened.
void PumpEvents();

// Events that go through the X server arrive when they arrive: pumps until done(). False only when
// it never comes, after a wait far longer than any machine needs, so that a hang fails the test.
bool PumpUntil(const std::function<bool()>& done);

// Asks a frame to close as the window manager's close button does, through the toolkit's own
// close request, so that the library handles it as it handles the user's: not while a modal
// dialog stands, for one.
void CloseFromWindowManager(wxWindow* frame);
