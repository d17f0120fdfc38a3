// The mine game's tests run inside its own application object, which its code reaches through wxTheApp.
#include "mineapp.h"
#include "wxtest.h"

wxApp* CreateTestApp()
{
    return new MineApp;
}
