// The board window's cell geometry, new games and painting from the off-screen copy.
#include "minecanvas.h"

#include "messagebox.h"
#include "mineapp.h"
#include "mineframe.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

wxBEGIN_EVENT_TABLE(MineCanvas, wxWindow)
    EVT_PAINT(MineCanvas::OnPaint)
    EVT_MOUSE_EVENTS(MineCanvas::OnMouse)
wxEND_EVENT_TABLE()

struct LevelSize {
    int level;
    int width;
    int height;
};

// Columns and rows for each level's menu identifier. NewGame uses 20 by 20 for any level not
// listed here.
static const LevelSize LEVEL_SIZES[] = {
    {ID_MINE_EASY, 10, 10},
    {ID_MINE_MEDIUM, 15, 15},
    {ID_MINE_DIFFICULT, 25, 20},
};

CellUnits CellUnitsFromMetrics(int w, int h, int px, int py)
{
    int sx;
    int sy;
    // Compares w/px with h/py without dividing, so the side that is longer in millimetres is kept.
    // The other side is scaled to the same length in millimetres. Example: w=10, h=16, px=py=40
    // gives 400 < 640, so sy=16 and sx=16*40/40=16.
    if (w * py >= h * px) {
        sx = w;
        sy = (w * py) / px;
    } else {
        sy = h;
        sx = (h * px) / py;
    }
    // Adding 7 before dividing by 4 leaves a margin around the letter. In the example, (16+7)/4 =
    // 5 units, which makes a cell side of 20 pixels.
    return {(sx + 7) / 4, (sy + 7) / 4};
}

MineCanvas::MineCanvas(wxWindow* parent, const wxPoint& position, const wxSize& size, long style)
{
    wxWindow::Create(parent, -1, position, size, style, wxPanelNameStr);

    // Measures "M" in the same 14-point font that DrawField writes with, so that any letter or
    // digit fits a cell.
    wxClientDC dc(this);
    wxFont font;
    font.Create(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                wxFONTENCODING_DEFAULT);
    dc.SetFont(font);
    wxCoord w = 0;
    wxCoord h = 0;
    dc.GetTextExtent("M", &w, &h);
    dc.SetFont(wxNullFont);

    // In metric mapping one logical unit is a millimetre, so 10 units give the pixels that 10 mm
    // span on this screen. Text mapping is set back afterwards.
    dc.SetMapMode(wxMM_METRIC);
    int px = dc.LogicalToDeviceX(10);
    int py = dc.LogicalToDeviceY(10);
    dc.SetMapMode(wxMM_TEXT);

    CellUnits units = CellUnitsFromMetrics(w, h, px, py);
    m_unitX = units.unitX;
    m_unitY = units.unitY;

    // This must be null before NewGame, which deletes the old copy.
    m_boardBitmap = nullptr;
    NewGame();
}

MineCanvas::~MineCanvas()
{
    delete m_boardBitmap;
}

void MineCanvas::NewGame()
{
    MineApp* app = GetMineApp();
    m_boardWidth = 20;
    m_boardHeight = 20;
    for (const LevelSize& size : LEVEL_SIZES) {
        if (size.level == app->m_level) {
            m_boardWidth = size.width;
            m_boardHeight = size.height;
        }
    }

    // On failure Init leaves the field empty at zero width and height, while the window keeps the
    // level's board size.
    bool laid = app->m_field.Init(m_boardWidth, m_boardHeight);
    // The copy shows the old board, so it is dropped; the next paint builds a new one.
    delete m_boardBitmap;
    m_boardBitmap = nullptr;
    Refresh(true);
    if (laid)
        return;

    // The window keeps the level's size; with no cells the board area simply stays empty.
    if (app->m_frame)
        app->m_frame->SetStatusText(wxEmptyString, 0);
    MineMessageBox("There is not enough memory for a new board.", "Caskarro", wxOK | wxCENTRE, app->m_frame);
}

MineFrame* MineCanvas::Frame() const
{
    return static_cast<MineFrame*>(GetParent());
}

void MineCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Without cells the erased background is the whole (empty) board.
    if (!GetMineApp()->m_field.m_cells)
        return;

    // The +1 leaves room for the last grid line, which is drawn at m_boardWidth * CellWidth().
    int width = m_boardWidth * CellWidth() + 1;
    int height = m_boardHeight * CellHeight() + 1;
    if (!m_boardBitmap) {
        // A pixel for each of the window's, or a scaled desktop would get the board back blocky.
        m_boardBitmap = new wxBitmap();
        if (m_boardBitmap->CreateScaled(width, height, wxBITMAP_SCREEN_DEPTH, GetContentScaleFactor())) {
            wxMemoryDC memoryDC;
            memoryDC.SelectObject(*m_boardBitmap);
            DrawField(memoryDC, 0, 0, m_boardWidth - 1, m_boardHeight - 1);
            memoryDC.SelectObject(wxNullBitmap);
        } else {
            // When the bitmap cannot be made, this paint draws straight to the window, and the
            // next paint tries again.
            delete m_boardBitmap;
            m_boardBitmap = nullptr;
        }
    }

    if (!m_boardBitmap) {
        DrawField(dc, 0, 0, m_boardWidth - 1, m_boardHeight - 1);
        return;
    }
    wxMemoryDC memoryDC;
    memoryDC.SelectObject(*m_boardBitmap);
    // The window gets the whole board from the copy in one block transfer.
    dc.Blit(0, 0, width, height, &memoryDC, 0, 0, wxCOPY, false);
    memoryDC.SelectObject(wxNullBitmap);
}
