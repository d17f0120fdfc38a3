// The main frame of Lorvanic: its popup menu, its commands and closing without a question.
#include "poemframe.h"

#include "messagebox.h"
#include "page.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "search.h"

#include <wx/menu.h>

wxBEGIN_EVENT_TABLE(PoemFrame, wxFrame)
    EVT_CLOSE(PoemFrame::OnCloseWindow)
    EVT_SIZE(PoemFrame::OnSize)
    EVT_CHAR(PoemFrame::OnChar)
    EVT_MENU(wxID_ANY, PoemFrame::OnPopupCommand)
wxEND_EVENT_TABLE()

namespace {

void BiggerText()
{
    if (PointSize >= LARGEST_POINT_SIZE)
        return;
    ++PointSize;
    CreateFonts();
    LayoutPage(TheFrame);
}

void SmallerText()
{
    if (PointSize <= SMALLEST_POINT_SIZE)
        return;
    --PointSize;
    CreateFonts();
    LayoutPage(TheFrame);
}

} // namespace

PoemFrame::PoemFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style)
{
    wxFrame::Create(parent, id, title, position, size, style, wxFrameNameStr);
}

PoemFrame::~PoemFrame()
{
    delete ThePopupMenu;
    ThePopupMenu = nullptr;
    TheFrame = nullptr;
}

void PoemFrame::OnCloseWindow(wxCloseEvent&)
{
    m_closing = true;
    // A drag may be under way; the library must not delete a window that holds the mouse.
    if (m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
    FinishClosing();
}

void PoemFrame::FinishClosing()
{
    // The menu has an invoking window from the moment it opens until its command is done.
    if (!m_closing || ThePopupMenu->GetInvokingWindow())
        return;
    Destroy();
}

void PoemFrame::OnSize(wxSizeEvent& event)
{
    // The library's own handling still fits the drawing window to the client area.
    event.Skip();
    FollowDecorations(this);
}

void PoemFrame::OnChar(wxKeyEvent& event)
{
    m_canvas->OnChar(event);
}

void PoemFrame::OnPopupCommand(wxCommandEvent& event)
{
    if (ViewerClosing())
        return;
    switch (event.GetId()) {
    case ID_POEM_NEXT:
        NextPage(TheFrame);
        break;
    case ID_POEM_PREVIOUS:
        PreviousPage(TheFrame);
        break;
    case ID_POEM_SEARCH:
        Search(TheFrame, true);
        break;
    case ID_POEM_NEXT_MATCH:
        Search(TheFrame, false);
        break;
    case ID_POEM_ABOUT:
        PoemMessageBox(ABOUT_TEXT, ABOUT_CAPTION, wxOK, TheFrame);
        break;
    case ID_POEM_EXIT:
        TheFrame->Close(true);
        break;
    case ID_POEM_BIGGER:
        BiggerText();
        break;
    case ID_POEM_SMALLER:
        SmallerText();
        break;
    case ID_POEM_MINIMIZE:
        TheFrame->Iconize(true);
        break;
    default:
        break;
    }
}

wxMenu* CreatePopupMenu()
{
    struct Entry {
        int id;
        const char* label;
    };
    // An identifier of 0 stands for a separator.
    static const Entry entries[] = {
        {ID_POEM_NEXT, "Next poem/page"},
        {ID_POEM_PREVIOUS, "Previous page"},
        {0, nullptr},
        {ID_POEM_SEARCH, "Search"},
        {ID_POEM_NEXT_MATCH, "Next match"},
        {ID_POEM_COPY, "Copy to clipboard"},
        {ID_POEM_MINIMIZE, "Minimize"},
        {0, nullptr},
        {ID_POEM_BIGGER, "Bigger text"},
        {ID_POEM_SMALLER, "Smaller text"},
        {0, nullptr},
        {ID_POEM_ABOUT, "About Lorvanic"},
        {0, nullptr},
        {ID_POEM_EXIT, "Exit"},
    };
    wxMenu* menu = new wxMenu;
    for (const Entry& entry : entries) {
        if (entry.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(entry.id, entry.label, wxEmptyString, wxITEM_NORMAL);
    }
    return menu;
}

bool ViewerClosing()
{
    return !TheFrame || TheFrame->IsClosing();
}
