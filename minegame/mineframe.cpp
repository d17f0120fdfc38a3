// Menus, levels and the closing of Caskarro's main frame.
#include "mineframe.h"

#include "mineapp.h"
#include "minecanvas.h"
#include "messagebox.h"

#include <wx/icon.h>
#include <wx/menu.h>

#include "mineicon.xpm"

wxBEGIN_EVENT_TABLE(MineFrame, wxFrame)
    EVT_MENU(ID_MINE_EASY, MineFrame::OnLevel)
    EVT_MENU(ID_MINE_MEDIUM, MineFrame::OnLevel)
    EVT_MENU(ID_MINE_DIFFICULT, MineFrame::OnLevel)
    EVT_MENU(ID_MINE_EXIT, MineFrame::OnQuit)
    EVT_MENU(ID_MINE_ABOUT, MineFrame::OnAbout)
    EVT_MENU(ID_MINE_RESTART, MineFrame::OnRestart)
    EVT_CLOSE(MineFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

MineFrame::MineFrame(wxFrame* parent, const wxString& title, const wxPoint& position, const wxSize& size,
                     long style)
{
    wxFrame::Create(parent, -1, title, position, size, style, wxFrameNameStr);
    SetIcon(wxIcon(MineIcon));
    CreateStatusBar(1, wxSTB_SIZEGRIP, 0, wxStatusLineNameStr);

    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_MINE_EXIT, "E&xit", wxEmptyString);
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_MINE_ABOUT, "&About...", wxEmptyString);

    wxMenu* gameMenu = new wxMenu;
    gameMenu->Append(ID_MINE_RESTART, "&Restart", wxEmptyString);
    gameMenu->AppendSeparator();
    gameMenu->AppendCheckItem(ID_MINE_EASY, "&Easy", wxEmptyString);
    gameMenu->AppendCheckItem(ID_MINE_MEDIUM, "&Medium", wxEmptyString);
    gameMenu->AppendCheckItem(ID_MINE_DIFFICULT, "&Difficult", wxEmptyString);

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(gameMenu, "&Game");
    SetMenuBar(menuBar);
    m_menuBar = menuBar;
    m_menuBar->Check(GetMineApp()->m_level, true);

    m_canvas = new MineCanvas(this, wxDefaultPosition, wxDefaultSize, 0);

    // Centred for the size given here; the client size is fitted to the board only afterwards.
    Centre(wxBOTH);
    Show(true);
}

MineFrame::~MineFrame() = default;

void MineFrame::FitClientToBoard()
{
    SetClientSize(m_canvas->m_boardWidth * m_canvas->CellWidth(),
                  m_canvas->m_boardHeight * m_canvas->CellHeight());
}

// The frame is deleted at idle time; input already queued behind the request comes first and must
// find the game closed, or a box it opened would delete the frame under its handler.
void MineFrame::RequestClose()
{
    m_closeRequested = true;
    Destroy();
}

void MineFrame::OnLevel(wxCommandEvent& event)
{
    MineApp* app = GetMineApp();
    m_menuBar->Check(app->m_level, false);
    app->m_level = event.GetId();
    m_menuBar->Check(app->m_level, true);
}

void MineFrame::OnRestart(wxCommandEvent&)
{
    if (m_closeRequested)
        return;
    m_canvas->NewGame();
    FitClientToBoard();
}

void MineFrame::OnAbout(wxCommandEvent&)
{
    if (m_closeRequested)
        return;
    MineMessageBox("Caskarro", "About Caskarro", wxOK | wxCENTRE, nullptr);
}

void MineFrame::OnQuit(wxCommandEvent&)
{
    RequestClose();
}

void MineFrame::OnCloseWindow(wxCloseEvent&)
{
    RequestClose();
}
