// Start-up of Caskarro: the one seeding of the generator and the main frame.
#include "mineapp.h"

#include "mineframe.h"

#include <cstdlib>
#include <ctime>

MineApp::~MineApp() = default;

bool MineApp::OnInit()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The frame and its board window read the level while they are being built.
    m_frame = nullptr;
    m_level = ID_MINE_EASY;
    m_frame = new MineFrame(nullptr, "Caskarro", wxPoint(155, 165), wxSize(300, 300), MINE_FRAME_STYLE);
    m_frame->FitClientToBoard();
    return true;
}

MineApp* GetMineApp()
{
    return static_cast<MineApp*>(wxTheApp);
}

wxAppConsole* CreateMineApp()
{
    return new MineApp;
}
