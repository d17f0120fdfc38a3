// The card game's tests run inside a plain application object.
#include "wxtest.h"

wxApp* CreateTestApp()
{
    return new wxApp;
}
