// Start-up of Quarrendale: one frame holding the card table.
#include "patienceapp.h"

#include "patienceframe.h"

PatienceApp::~PatienceApp() = default;

bool PatienceApp::OnInit()
{
    PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
    frame->Show(true);
    return true;
}

wxAppConsole* CreateCardApp()
{
    return new PatienceApp;
}
