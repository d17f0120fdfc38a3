// A running game of Caskarro as the program starts it, with helpers to lay boards and press cells.
#pragma once

#include "boardpicture.h"
#include "messagebox.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

// The colours the board is drawn in.
const wxColour BLACK(0, 0, 0);
const wxColour WHITE(255, 255, 255);
const wxColour RED(255, 0, 0);
const wxColour BLUE(0, 0, 255);
const wxColour LIGHT_GREY(192, 192, 192);
const wxColour GREEN(0, 255, 0);

// Whether the pixel shows the colour, allowing for the blending at the edges of letters and lines.
bool Near(const wxImage& image, int px, int py, const wxColour& colour);

class MineCanvas;
class MineFrame;
class MineField;

class MineGameTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program's frame again, as at start-up, once a test has closed it.
    void OpenGame();

    MineFrame* Frame();
    MineCanvas* Canvas();
    MineField& Field();

    // Starts a new game and replaces its cells by the picture before the first paint.
    void LayBoard(const std::vector<std::string>& rows);
    // A mouse event of the given kind at the centre of the cell.
    void Press(wxEventType type, int x, int y, bool shift = false);
    void PressAt(wxEventType type, int px, int py, bool shift = false);
    void Command(int id);
    // Repaints the whole board window and waits until the paint has come: by then the frame has
    // also taken the size a new level gave it.
    void Paint();
    wxString StatusText();
    // The off-screen copy of the board as an image.
    wxImage Copy();

    wxWeakRef<MineFrame> m_frame;
    MessageBoxFunction m_previous = nullptr;
};
