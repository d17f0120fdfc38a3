// The main frame of Caskarro: icon, status line, the File and Game menus and the board window.
#pragma once

#include <wx/frame.h>

class MineCanvas;
class wxMenuBar;

enum {
    ID_MINE_EXIT = 2,
    ID_MINE_ABOUT = 3,
    ID_MINE_RESTART = 5,
    ID_MINE_EASY = 6,
    ID_MINE_MEDIUM = 7,
    ID_MINE_DIFFICULT = 8,
};

// No resize border: the frame always fits the board. The system menu no longer brings the close
// command with it, so the close box is asked for on its own.
const long MINE_FRAME_STYLE = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;

class MineFrame : public wxFrame {
public:
    MineFrame(wxFrame* parent, const wxString& title, const wxPoint& position, const wxSize& size, long style);
    ~MineFrame() override;

    // Gives the client area exactly the size of the board, keeping the frame's position.
    void FitClientToBoard();

    // Closes the frame for good: from now on the game takes no more input.
    void RequestClose();
    bool CloseRequested() const { return m_closeRequested; }

    void OnLevel(wxCommandEvent& event);
    void OnRestart(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    MineCanvas* m_canvas = nullptr;
    wxMenuBar* m_menuBar = nullptr;

private:
    bool m_closeRequested = false;

    wxDECLARE_EVENT_TABLE();
};
