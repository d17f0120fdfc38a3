// The card table: draws the game and turns the mouse into moves.
#pragma once

#include <wx/scrolwin.h>

class ScoreStore;

class PatienceCanvas : public wxScrolledWindow {
public:
    PatienceCanvas(wxWindow* parent, int x, int y, int width, int height);
    ~PatienceCanvas() override;

    void NewGame();
    void Undo();
    void Redo();
    void SaveScore();
    bool ConfirmAbandon();
    void EnableHelpingHand(bool on) { m_helpingHand = on; }
    void EnableRightButtonUndo(bool on) { m_rightButtonUndo = on; }
    ScoreStore* GetScoreStore() const { return nullptr; }

    bool HelpingHandEnabled() const { return m_helpingHand; }
    bool RightButtonUndoEnabled() const { return m_rightButtonUndo; }

private:
    bool m_helpingHand;
    bool m_rightButtonUndo;
};
