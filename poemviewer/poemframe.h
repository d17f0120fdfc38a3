// The main frame of Lorvanic, its popup menu and the command dispatcher.
#pragma once

#include <wx/frame.h>

class PoemCanvas;
class wxMenu;

enum {
    ID_POEM_NEXT = 100,
    ID_POEM_PREVIOUS = 101,
    ID_POEM_COPY = 102,
    ID_POEM_SEARCH = 103,
    ID_POEM_NEXT_MATCH = 104,
    ID_POEM_ABOUT = 105,
    ID_POEM_EXIT = 106,
    ID_POEM_BIGGER = 109,
    ID_POEM_SMALLER = 110,
    ID_POEM_MINIMIZE = 111,
    ID_POEM_FRAME = 500,
    ID_POEM_CANVAS = 501
};

// A title bar, a window menu, minimising and closing; no resizing, as the page sets the size.
constexpr long POEM_FRAME_STYLE = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;

constexpr int SMALLEST_POINT_SIZE = 2;
constexpr const char* ABOUT_TEXT = "Lorvanic Version 1.1";
constexpr const char* ABOUT_CAPTION = "About Lorvanic";

class PoemFrame : public wxFrame {
public:
    PoemFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
              long style);
    ~PoemFrame() override;

    PoemCanvas* GetCanvas() const { return m_canvas; }
    void SetCanvas(PoemCanvas* canvas) { m_canvas = canvas; }
    // From the close request on, until the library deletes the frame.
    bool IsClosing() const { return m_closing; }
    // After a close request, destroys the frame unless the call that shows the popup menu has not
    // returned yet: a command chosen from the menu, Exit among them, runs inside that call, and the
    // frame owns the menu.
    void FinishClosing();

    void OnCloseWindow(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPopupCommand(wxCommandEvent& event);

private:
    PoemCanvas* m_canvas = nullptr;
    bool m_closing = false;

    wxDECLARE_EVENT_TABLE();
};

// The popup menu with every command of the program, in the order the user sees it.
wxMenu* CreatePopupMenu();

// True from the close request on, when no command should go on: the frame is gone or about to go.
bool ViewerClosing();
