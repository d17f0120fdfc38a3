// Waiting for the X server, so that a timed drawing includes the server's share of the work.
#include "xsync.h"

#include <wx/utils.h>

#include <X11/Xlib.h>

void WaitForServer()
{
    Display* display = wxGetX11Display();
    if (display)
        XSync(display, False);
}
