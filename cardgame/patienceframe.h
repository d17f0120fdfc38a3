// The main frame of Quarrendale: menus, status bar and the card table.
#pragma once

#include <wx/frame.h>

class PatienceCanvas;
class wxMenuBar;

enum {
    ID_PATIENCE_NEW = 10,
    ID_PATIENCE_SCORES = 11,
    ID_PATIENCE_EXIT = 12,
    ID_PATIENCE_UNDO = 13,
    ID_PATIENCE_REDO = 14,
    ID_PATIENCE_RIGHT_UNDO = 15,
    ID_PATIENCE_HELPING_HAND = 16,
    ID_PATIENCE_ABOUT = 17
};

class PatienceFrame : public wxFrame {
public:
    PatienceFrame(wxFrame* parent, const wxString& title, int x, int y, int width, int height);
    ~PatienceFrame() override;

    PatienceCanvas* GetCanvas() const { return m_canvas; }

    void OnNewGame(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnScores(wxCommandEvent& event);
    void OnRightButtonUndo(wxCommandEvent& event);
    void OnHelpingHand(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    // What a close the player confirmed keeps, kept at once, for a process that ends without its
    // windows going; the table takes no input afterwards.
    void SaveAsClosed();

protected:
    // Menu commands still queued when the close was accepted find nothing left to act on.
    bool TryBefore(wxEvent& event) override;

private:
    void CloseTableAndStore();

    wxMenuBar* m_menuBar;
    PatienceCanvas* m_canvas;

    wxDECLARE_EVENT_TABLE();
};
