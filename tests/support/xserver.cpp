// Pictures of the screen and real pointer input through the program's own X connection.
#include "xserver.h"

#include <dlfcn.h>

// Last: Xlib's names would clash with the library's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The toolkit's and Xlib's own calls, found in the running program, so that no header of theirs
// is needed.
template <typename Function>
Function Find(const char* name)
{
    // Searches every library loaded into the program; null when the name is absent, so each caller
    // checks first.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

Display* ProgramDisplay()
{
    // Looked up once; without it there is no display and every helper below does nothing.
    static const auto display = Find<Display* (*)()>("gdk_x11_get_default_xdisplay");
    return display ? display() : nullptr;
}

} // namespace

void SyncWithServer()
{
    static const auto sync = Find<int (*)(Display*, int)>("XSync");
    // False keeps already queued events rather than discarding them, so the program still sees
    // them.
    if (sync && ProgramDisplay())
        sync(ProgramDisplay(), False);
}

wxImage ScreenPart(const wxRect& rect)
{
    using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    static const auto getImage = Find<GetImage>("XGetImage");
    // On any failure the caller still gets an image of the requested size.
    wxImage shot(rect.GetSize());
    Display* display = ProgramDisplay();
    if (!display || !getImage)
        return shot;
    XImage* image = getImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width, rect.height,
                             AllPlanes, ZPixmap);
    if (!image)
        return shot;
    unsigned char* out = shot.GetData();
    // Three bytes per pixel, row by row; the shifts take red, green and blue from bits 16–23, 8–15
    // and 0–7, so 0x336699 gives 0x33, 0x66, 0x99.
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = (pixel >> 16) & 0xff;
            *out++ = (pixel >> 8) & 0xff;
            *out++ = pixel & 0xff;
        }
    }
    // The pixels now live in shot, so the server's image is freed.
    XDestroyImage(image);
    return shot;
}

void PointerMove(const wxPoint& screen)
{
    static const auto move = Find<int (*)(Display*, int, int, int, unsigned long)>("XTestFakeMotionEvent");
    if (!move || !ProgramDisplay())
        return;
    // Screen -1 means the pointer's current screen; CurrentTime lets the server stamp the event.
    move(ProgramDisplay(), -1, screen.x, screen.y, CurrentTime);
    SyncWithServer();
}

void PointerButton(int button, bool down)
{
    static const auto press = Find<int (*)(Display*, unsigned, int, unsigned long)>("XTestFakeButtonEvent");
    if (!press || !ProgramDisplay())
        return;
    press(ProgramDisplay(), button, down ? True : False, CurrentTime);
    SyncWithServer();
}

void PointerClick(int button)
{
    // Each half is synced, so the release reaches the server after the press.
    PointerButton(button, true);
    PointerButton(button, false);
}
