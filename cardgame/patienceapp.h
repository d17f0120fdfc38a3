// The application object of Quarrendale.
#pragma once

#include <wx/app.h>

class PatienceApp : public wxApp {
public:
    ~PatienceApp() override;
    bool OnInit() override;
};

// The application factory the library calls at start-up.
wxAppConsole* CreateCardApp();
