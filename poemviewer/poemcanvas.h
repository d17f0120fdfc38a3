// The drawing window of Lorvanic: shows the page, opens the popup menu, drags the frame, takes keys.
#pragma once

#include <wx/window.h>

extern int DragStartX;
extern int DragStartY;
extern int DragFrameX;
extern int DragFrameY;

class PoemCanvas : public wxWindow {
public:
    PoemCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~PoemCanvas() override;

    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
