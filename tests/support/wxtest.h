// Test programs start the GUI library once, under the display the test command provides.
#pragma once

#include <wx/app.h>

// Each test program defines this: the application object its code expects.
wxApp* CreateTestApp();

// Runs every event that is waiting, so that paints, sizes and queued calls have happened.
void PumpEvents();
