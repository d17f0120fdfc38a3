// The list of every player's games won, games played and average score.
#pragma once

#include <wx/dialog.h>
#include <wx/scrolwin.h>

class ScoreStore;
class wxButton;
class wxFont;

class ScoresDialog : public wxDialog {
public:
    ScoresDialog(wxWindow* parent, ScoreStore* store);
    ~ScoresDialog() override;

    // Shows the dialog modally; returns when the player has closed it.
    void Display();

    void OnCloseWindow(wxCloseEvent& event);

private:
    ScoreStore* m_scoreStore;
    wxButton* m_okButton;

    wxDECLARE_EVENT_TABLE();
};

class ScoresView : public wxScrolledWindow {
public:
    ScoresView(wxWindow* parent, ScoreStore* store);
    ~ScoresView() override;

    void OnDraw(wxDC& dc) override;
    const wxString& GetText() const { return m_text; }

private:
    // Lets the scroll bars and the wheel reach every line and the end of the widest.
    void SetScrollRange();

    wxFont* m_font;
    wxString m_text;
};

// Runs a scores dialog until the player has closed it (ShowModal unless a test replaced it).
using ScoresDisplayFunction = void (*)(ScoresDialog& dialog);

// Replaces the function that runs scores dialogs; returns the one it replaced.
ScoresDisplayFunction SetScoresDisplay(ScoresDisplayFunction function);
