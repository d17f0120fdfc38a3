// Entry point of brisknell.
#include "patienceapp.h"

#include <wx/init.h>

static struct RegisterAppFactory {
    RegisterAppFactory() { wxApp::SetInitializerFunction(CreateCardApp); }
} TheFactory;

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
