// Drawing the board window's cells, grid and status line.
#include "minecanvas.h"

#include "mineapp.h"
#include "mineframe.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include <algorithm>

namespace {

// Gathered anew at every call: the window keeps no drawing resources between calls.
struct Palette {
    // Colours come by name from the library's colour database. Pens and brushes come from its
    // shared lists, which keep them, so the stored pointers stay usable after the Palette goes.
    wxColour black = wxTheColourDatabase->Find("BLACK");
    wxColour white = wxTheColourDatabase->Find("WHITE");
    wxColour red = wxTheColourDatabase->Find("RED");
    wxColour blue = wxTheColourDatabase->Find("BLUE");
    wxColour lightGrey = wxTheColourDatabase->Find("LIGHT GREY");
    wxColour green = wxTheColourDatabase->Find("GREEN");
    wxPen* blackPen = wxThePenList->FindOrCreatePen(black, 1, wxPENSTYLE_SOLID);
    wxPen* redPen = wxThePenList->FindOrCreatePen(red, 1, wxPENSTYLE_SOLID);
    wxPen* bluePen = wxThePenList->FindOrCreatePen(blue, 1, wxPENSTYLE_SOLID);
    wxBrush* whiteBrush = wxTheBrushList->FindOrCreateBrush(white, wxBRUSHSTYLE_SOLID);
    wxBrush* lightGreyBrush = wxTheBrushList->FindOrCreateBrush(lightGrey, wxBRUSHSTYLE_SOLID);
    wxBrush* redBrush = wxTheBrushList->FindOrCreateBrush(red, wxBRUSHSTYLE_SOLID);
};

}

void MineCanvas::DrawField(wxDC& dc, int x1, int y1, int x2, int y2)
{
    MineApp* app = GetMineApp();
    const MineField& field = app->m_field;
    // After a failed new game the field has fewer cells than the window's board, maybe none.
    x2 = std::min(x2, field.m_width - 1);
    y2 = std::min(y2, field.m_height - 1);
    // An empty field clamps x2 and y2 to -1, so nothing is drawn, and the status line is not
    // written either.
    if (x1 > x2 || y1 > y2)
        return;

    Palette palette;
    int cellWidth = CellWidth();
    int cellHeight = CellHeight();

    dc.SetPen(*palette.blackPen);
    // Each column and row in the range gets its line across the whole board, not only across the
    // range.
    for (int i = x1; i <= x2; ++i)
        dc.DrawLine(i * cellWidth, 0, i * cellWidth, m_boardHeight * cellHeight);
    for (int j = y1; j <= y2; ++j)
        dc.DrawLine(0, j * cellHeight, m_boardWidth * cellWidth, j * cellHeight);

    // This is the font the constructor measured when it sized the cells.
    wxFont font;
    font.Create(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                wxFONTENCODING_DEFAULT);
    dc.SetFont(font);

    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            std::uint16_t cell = field.Cell(x, y);
            // This is a bomb that has been uncovered. It changes how a marked cell is shown once
            // the board is opened.
            bool openBomb = !(cell & CELL_HIDDEN) && (cell & CELL_BOMB);
            dc.SetPen(*palette.blackPen);
            // A mark wins over every other state. It shows a red M. Over an uncovered bomb it
            // shows a blue M crossed in red.
            if (cell & CELL_MARKED) {
                dc.SetBrush(*palette.lightGreyBrush);
                // The rectangle is one pixel larger than the cell, so its black outline also draws
                // the edge shared with the next cell.
                dc.DrawRectangle(x * cellWidth, y * cellHeight, cellWidth + 1, cellHeight + 1);
                DrawLetter(dc, x, y, "M", openBomb ? palette.blue : palette.red, palette.lightGrey);
                if (openBomb) {
                    dc.SetPen(*palette.redPen);
                    DrawDiagonals(dc, x, y);
                }
            } else if (cell & CELL_HIDDEN) {
                dc.SetBrush(*palette.lightGreyBrush);
                dc.DrawRectangle(x * cellWidth, y * cellHeight, cellWidth + 1, cellHeight + 1);
            } else if (cell & CELL_BOMB) {
                dc.SetBrush(*palette.redBrush);
                dc.DrawRectangle(x * cellWidth, y * cellHeight, cellWidth + 1, cellHeight + 1);
                DrawLetter(dc, x, y, "B", palette.black, palette.red);
                if (cell & CELL_EXPLODED) {
                    dc.SetPen(*palette.bluePen);
                    DrawDiagonals(dc, x, y);
                }
            } else {
                // The neighbour count is in the low byte. Counts run 0 to 8, so '0' + count is the
                // digit: 0 is green, 1 is blue and others are black.
                int count = cell & CELL_COUNT;
                dc.SetBrush(*palette.whiteBrush);
                dc.DrawRectangle(x * cellWidth, y * cellHeight, cellWidth + 1, cellHeight + 1);
                const wxColour& ink = count == 0 ? palette.green : count == 1 ? palette.blue : palette.black;
                DrawLetter(dc, x, y, wxString(wxUniChar('0' + count)), ink, palette.white);
            }
        }
    }
    dc.SetFont(wxNullFont);

    // The frame pointer is null while the frame is still being built, so the status line is only
    // written once it exists.
    if (app->m_frame) {
        app->m_frame->SetStatusText(
            wxString::Format("%d bombs  %d remaining cells", field.m_bombCount, field.m_hiddenSafeCount), 0);
    }
}

void MineCanvas::DrawLetter(wxDC& dc, int x, int y, const wxString& letter, const wxColour& ink,
                            const wxColour& ground)
{
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(letter, &width, &height);
    dc.SetTextForeground(ink);
    dc.SetTextBackground(ground);
    // Centres the text in the cell. With CellWidth() 20 and a text width of 12, the text starts 4
    // pixels into the cell.
    dc.DrawText(letter, x * CellWidth() + (CellWidth() - width) / 2, y * CellHeight() + (CellHeight() - height) / 2);
}

void MineCanvas::DrawDiagonals(wxDC& dc, int x, int y)
{
    // The two lines join opposite corners, one from the top-left and one from the bottom-left.
    int left = x * CellWidth();
    int top = y * CellHeight();
    int right = left + CellWidth();
    int bottom = top + CellHeight();
    dc.DrawLine(left, top, right, bottom);
    dc.DrawLine(left, bottom, right, top);
}

void MineCanvas::RefreshField(int x1, int y1, int x2, int y2)
{
    // Paints still due (a window over the board has just gone) would otherwise come while the
    // status line is written, from a copy that does not hold the change yet, and hide it.
    Update();
    // Draws the change on the window at once rather than waiting for a paint.
    wxClientDC windowDC(this);
    DrawField(windowDC, x1, y1, x2, y2);
    // With no copy, the next paint builds one from the current field, so it already holds the
    // change.
    if (!m_boardBitmap)
        return;
    wxMemoryDC memoryDC;
    memoryDC.SelectObject(*m_boardBitmap);
    // The copy gets the same range, so later paints from it do not bring back the old cells.
    DrawField(memoryDC, x1, y1, x2, y2);
    memoryDC.SelectObject(wxNullBitmap);
}
