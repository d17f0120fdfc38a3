// The application object of Caskarro: the main frame, the chosen level and the board.
#pragma once

#include "minefield.h"

#include <wx/app.h>

class MineFrame;

class MineApp : public wxApp {
public:
    ~MineApp() override;
    bool OnInit() override;

    MineFrame* m_frame = nullptr;
    // The identifier of the chosen level's menu item.
    int m_level = 0;
    MineField m_field;
};

MineApp* GetMineApp();

// The application factory the library calls at start-up.
wxAppConsole* CreateMineApp();
