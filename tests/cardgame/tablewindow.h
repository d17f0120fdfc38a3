// Test helpers for the card table in its real frame: opening it, real input through the X server,
// and what the window and the screen show.
#pragma once

#include "messagebox.h"
#include "patiencecanvas.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

class Card;
class CardStack;
class Game;

// What the window shows, read back from the window.
wxImage WindowImage(wxWindow* window);
// What the screen shows where the window lies, as the X server holds it; unlike the window's own
// context it never sees a paint that has not reached the screen.
wxImage ScreenImage(wxWindow* window);

// Lets the X server deliver what the simulator sent and the program handle it: waits until the
// event loop has stayed quiet for a while.
void Settle();

// The player prompt of the tests: counts its calls and answers with PromptAnswer.
extern int PromptCount;
extern wxString PromptAnswer;
// When set, the table is repainted while the prompt is open.
extern PatienceCanvas* RepaintDuringPrompt;
// The screen under the prompt when it came up.
extern wxImage ShownDuringPrompt;

class CanvasTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the real frame and waits until the player has been chosen.
    void Open();

    CardStack* Stack(int index);
    // Another program's window comes up over the area of the table and is drawn; the table under
    // it waits for a repaint from the moment it goes.
    wxFrame* Cover(const wxRect& area);
    // Shows a table laid out by the test as the window would after a repaint.
    void ShowTable();
    // Shows a table whose foundation 0 holds the ace and the two of spades, column 3 the nine of
    // hearts, and the stock the rest; returns the two, null when the stock could not be filled.
    Card* ShowTwoOnAFoundation();
    // What the window shows after a full repaint; the window smooths text other than a bitmap
    // does, so the full redraw to compare with is the window's own.
    wxImage RepaintedTable();
    // A point on the top card of the stack, on the screen.
    wxPoint OnTop(int index);
    wxPoint OnStock();
    void MoveTo(const wxPoint& screen);
    void Click(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT);
    void DoubleClick(const wxPoint& screen);
    void ClickWith(int key, const wxPoint& screen, int button);

    wxWeakRef<wxFrame> m_frame;
    PatienceCanvas* canvas = nullptr;
    Game* game = nullptr;
    wxUIActionSimulator mouse;
    MessageBoxFunction m_previousBox = nullptr;
    PlayerPromptFunction m_previousPrompt = nullptr;
};
