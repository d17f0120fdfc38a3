// Entry point of brisknell.
#include "filenames.h"
#include "patienceapp.h"

#include <wx/init.h>

// Registers the application factory while static objects are built, before main runs and wxEntry
// needs it.
static struct RegisterAppFactory {
    RegisterAppFactory() { wxApp::SetInitializerFunction(CreateCardApp); }
} TheFactory;

int main(int argc, char** argv)
{
    UseByteFileNames();
    return wxEntry(argc, FileNameArguments(argc, argv));
}
