// The board window of Caskarro: cell geometry, the off-screen copy, drawing and play.
#pragma once

#include <wx/window.h>

class MineFrame;
class wxBitmap;
class wxDC;

// A quarter of a cell's width and height in pixels.
struct CellUnits {
    int unitX;
    int unitY;
};

// The cell size from the extent (w, h) of the letter "M" and the pixels (px, py) that 10 mm span
// across and down: the cell is square in millimetres with a margin around the letter.
CellUnits CellUnitsFromMetrics(int w, int h, int px, int py);

class MineCanvas : public wxWindow {
public:
    MineCanvas(wxWindow* parent, const wxPoint& position, const wxSize& size, long style);
    ~MineCanvas() override;

    // Lays out a new board at the application's level and drops the copy of the old one.
    void NewGame();

    void OnPaint(wxPaintEvent& event);

    // Draws cells x1..x2 by y1..y2 (inclusive) with their grid lines, then writes the status line.
    void DrawField(wxDC& dc, int x1, int y1, int x2, int y2);
    // Draws the range on the window and in the off-screen copy.
    void RefreshField(int x1, int y1, int x2, int y2);

    void OnMouse(wxMouseEvent& event);
    // Opens a hidden, unmarked cell and carries out what follows from it.
    void Uncover(int x, int y);

    int CellWidth() const { return 4 * m_unitX; }
    int CellHeight() const { return 4 * m_unitY; }

    int m_boardWidth = 0;
    int m_boardHeight = 0;
    int m_unitX = 0;
    int m_unitY = 0;
    wxBitmap* m_boardBitmap = nullptr;

private:
    // The frame this board belongs to, also while the frame is still being built.
    MineFrame* Frame() const;
    void DrawCell(wxDC& dc, int x, int y);
    void DrawLetter(wxDC& dc, int x, int y, const wxString& letter, const wxColour& ink,
                    const wxColour& ground);
    void DrawDiagonals(wxDC& dc, int x, int y);

    wxDECLARE_EVENT_TABLE();
};
