// The card table. For now an empty table; the game moves in with the card play.
#include "patiencecanvas.h"

#include "tablecolours.h"

PatienceCanvas::PatienceCanvas(wxWindow* parent, int x, int y, int width, int height)
    : m_helpingHand(true)
    , m_rightButtonUndo(true)
{
    wxScrolledWindow::Create(parent, -1, wxPoint(x, y), wxSize(width, height), wxHSCROLL | wxVSCROLL,
                             wxPanelNameStr);
    SetBackgroundColour(*TableColour());
}

PatienceCanvas::~PatienceCanvas() = default;

void PatienceCanvas::NewGame() {}
void PatienceCanvas::Undo() {}
void PatienceCanvas::Redo() {}
void PatienceCanvas::SaveScore() {}

bool PatienceCanvas::ConfirmAbandon()
{
    return true;
}
