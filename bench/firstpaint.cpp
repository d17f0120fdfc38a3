// An event filter, installed before the program starts, that waits for the main window's first paint.
#include "firstpaint.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

namespace {

// The frame's own bars paint as well; the main window's content is what the program draws.
bool IsBar(const wxWindow* window)
{
    return wxDynamicCast(window, wxStatusBar) || wxDynamicCast(window, wxMenuBar) || wxDynamicCast(window, wxToolBar);
}

// The window that shows a top-level window's content: the frame itself when it holds no other window.
bool ShowsContent(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top || wxDynamicCast(top, wxDialog))
        return false;
    if (window != top)
        return !IsBar(window);
    for (const wxWindow* child : top->GetChildren()) {
        if (!child->IsTopLevel() && !IsBar(child))
            return false;
    }
    return true;
}

class FirstPaintFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (m_seen || event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (!window || !ShowsContent(window))
            return Event_Skip;

        // Queued before the handler runs, so it comes before anything the handler queues itself
        // (the card game's player prompt), and the loop reaches it only once the paint is done.
        m_seen = true;
        wxTheApp->CallAfter([window] { AfterFirstPaint(window); });
        return Event_Skip;
    }

private:
    bool m_seen = false;
};

struct InstallFilter {
    InstallFilter() { wxEvtHandler::AddFilter(&m_filter); }
    FirstPaintFilter m_filter;
} TheInstaller;

} // namespace
