// Painting the page image, and the mouse and keys of the drawing window.
#include "poemcanvas.h"

#include "page.h"
#include "poemapp.h"
#include "poemframe.h"
#include "search.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

int DragStartX = 0;
int DragStartY = 0;
int DragFrameX = 0;
int DragFrameY = 0;

wxBEGIN_EVENT_TABLE(PoemCanvas, wxWindow)
    EVT_LEFT_DOWN(PoemCanvas::OnMouseEvent)
    EVT_LEFT_UP(PoemCanvas::OnMouseEvent)
    EVT_MIDDLE_DOWN(PoemCanvas::OnMouseEvent)
    EVT_MIDDLE_UP(PoemCanvas::OnMouseEvent)
    EVT_RIGHT_DOWN(PoemCanvas::OnMouseEvent)
    EVT_RIGHT_UP(PoemCanvas::OnMouseEvent)
    EVT_MOTION(PoemCanvas::OnMouseEvent)
    EVT_LEFT_DCLICK(PoemCanvas::OnMouseEvent)
    EVT_MIDDLE_DCLICK(PoemCanvas::OnMouseEvent)
    EVT_RIGHT_DCLICK(PoemCanvas::OnMouseEvent)
    EVT_ENTER_WINDOW(PoemCanvas::OnMouseEvent)
    EVT_LEAVE_WINDOW(PoemCanvas::OnMouseEvent)
    EVT_CHAR(PoemCanvas::OnChar)
    EVT_PAINT(PoemCanvas::OnPaint)
    EVT_MOUSE_CAPTURE_LOST(PoemCanvas::OnCaptureLost)
wxEND_EVENT_TABLE()

static constexpr int KEY_ESCAPE = 27;

PoemCanvas::PoemCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    wxWindow::Create(parent, id, position, size, 0, wxPanelNameStr);
}

PoemCanvas::~PoemCanvas() = default;

void PoemCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!PageBitmap)
        return;
    wxMemoryDC pageDc;
    pageDc.SelectObject(*PageBitmap);
    const wxSize page = PageBitmap->GetLogicalSize();
    dc.Blit(0, 0, page.GetWidth(), page.GetHeight(), &pageDc, 0, 0, wxCOPY, false);
    pageDc.SelectObject(wxNullBitmap);
}

void PoemCanvas::OnMouseEvent(wxMouseEvent& event)
{
    // Presses still waiting behind a close request would capture the mouse or open the menu on a
    // frame about to go.
    if (ViewerClosing())
        return;
    const int x = event.GetX();
    const int y = event.GetY();
    if (event.RightDown()) {
        PopupMenu(ThePopupMenu, x, y);
        // An Exit chosen from the menu waited for the menu's call to return.
        TheFrame->FinishClosing();
    } else if (event.LeftDown()) {
        CaptureMouse();
        DragStartX = x;
        DragStartY = y;
        ClientToScreen(&DragStartX, &DragStartY);
        GetParent()->GetPosition(&DragFrameX, &DragFrameY);
    } else if (event.LeftUp()) {
        // The release that ends a double click comes without a press that captured the mouse.
        if (HasCapture())
            ReleaseMouse();
    } else if (event.Dragging() && event.LeftIsDown()) {
        int screenX = x;
        int screenY = y;
        ClientToScreen(&screenX, &screenY);
        GetParent()->Move(DragFrameX + screenX - DragStartX, DragFrameY + screenY - DragStartY);
    }
}

// The library insists that a window that captures the mouse hears when it loses it; a drag
// then simply ends.
void PoemCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
}

void PoemCanvas::OnChar(wxKeyEvent& event)
{
    // Keys typed ahead of a close request would search or page on a frame about to go.
    if (ViewerClosing())
        return;
    switch (event.GetKeyCode()) {
    case 'n':
    case 'N':
        Search(TheFrame, false);
        break;
    case 's':
    case 'S':
        Search(TheFrame, true);
        break;
    case ' ':
        NextPage(TheFrame);
        break;
    case KEY_ESCAPE:
        TheFrame->Close(true);
        break;
    default:
        break;
    }
}
