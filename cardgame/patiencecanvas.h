// The card table: draws the game and turns the mouse into moves.
#pragma once

#include <wx/cursor.h>
#include <wx/scrolwin.h>

class Game;
class ScoreStore;
class wxFont;

// Asks who is playing; returns the chosen name, empty when the player cancelled.
using PlayerPromptFunction = wxString (*)(wxWindow* parent, ScoreStore* store);

// Replaces the player prompt (a modal PlayerDialog unless a test replaced it); returns the one it
// replaced.
PlayerPromptFunction SetPlayerPrompt(PlayerPromptFunction function);

class PatienceCanvas : public wxScrolledWindow {
public:
    PatienceCanvas(wxWindow* parent, int x, int y, int width, int height);
    ~PatienceCanvas() override;

    void OnDraw(wxDC& dc) override;
    void OnMouseEvent(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void CheckGameState(int x, int y);

    void NewGame();
    void Undo();
    void Redo();
    void SaveScore();
    // Saves the player's record and closes the score store, which writes the score file and warns
    // when it cannot; the table plays on without the store.
    void CloseScoreStore();
    // Ends a press still under way, as a close needs it: lets go of the mouse and puts a lifted
    // card back where it came from.
    void EndPress();
    // Once the window's close has been accepted: from then on input still queued finds nothing to
    // act on.
    void CloseTable() { m_closed = true; }
    bool IsClosed() const { return m_closed; }
    bool ConfirmAbandon();
    void EnableHelpingHand(bool on) { m_helpingHand = on; }
    void EnableRightButtonUndo(bool on) { m_rightButtonUndo = on; }
    ScoreStore* GetScoreStore() const { return m_scoreStore; }

    bool HelpingHandEnabled() const { return m_helpingHand; }
    bool RightButtonUndoEnabled() const { return m_rightButtonUndo; }
    Game* GetGame() const { return m_game; }
    const wxString& GetPlayer() const { return m_player; }
    bool ShowsHandCursor() const { return GetCursor().IsSameAs(m_handCursor); }

private:
    void PrepareTableDC(wxDC& dc);
    void PromptForPlayer();

    wxFont* m_font;
    Game* m_game;
    ScoreStore* m_scoreStore;
    wxCursor m_arrowCursor;
    wxCursor m_handCursor;
    bool m_helpingHand;
    bool m_rightButtonUndo;
    wxString m_player;
    // Set while the player prompt runs, and for good once it was cancelled, so that paints during
    // its nested event loop never open a second one.
    bool m_prompting;
    bool m_leftButtonDown;
    bool m_closed;

    wxDECLARE_EVENT_TABLE();
};
