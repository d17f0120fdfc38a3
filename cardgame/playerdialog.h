// The dialog in which the player says who is playing.
#pragma once

#include <wx/dialog.h>

class ScoreStore;
class wxButton;
class wxTextCtrl;

const int ID_PLAYER_LIST = 101;

class PlayerDialog : public wxDialog {
public:
    PlayerDialog(wxWindow* parent, ScoreStore* store);
    ~PlayerDialog() override;

    // The accepted name; empty when the player cancelled or closed the dialog.
    const wxString& GetPlayerName() const { return m_playerName; }

    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

private:
    void Finish(int returnCode);

    ScoreStore* m_scoreStore;
    wxString m_playerName;
    wxButton* m_okButton;
    wxButton* m_cancelButton;
    wxTextCtrl* m_nameText;

    wxDECLARE_EVENT_TABLE();
};
