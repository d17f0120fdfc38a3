// Entry point of bombs.
#include "mineapp.h"

#include <wx/init.h>

// Its constructor runs before main and registers CreateMineApp, so wxEntry can build the
// application.
static struct RegisterAppFactory {
    RegisterAppFactory() { wxApp::SetInitializerFunction(CreateMineApp); }
} TheFactory;

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
