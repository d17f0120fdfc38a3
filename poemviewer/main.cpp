// Entry point of pennavel.
#include "commandline.h"
#include "filenames.h"
#include "poemapp.h"

#include <wx/init.h>

// Runs before main, so wxEntry finds CreatePoemApp as the application's factory.
static struct RegisterAppFactory {
    RegisterAppFactory() { wxApp::SetInitializerFunction(CreatePoemApp); }
} TheFactory;

int main(int argc, char** argv)
{
    // Comes before wxEntry, so the library converts file names byte for byte from its start.
    UseByteFileNames();
    return wxEntry(argc, ByteArguments(argc, argv));
}
