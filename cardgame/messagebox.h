// Every message box of Quarrendale goes through PatienceMessageBox, so that tests can answer it.
#pragma once

#include <wx/string.h>

class wxWindow;

using MessageBoxFunction = int (*)(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// Shows a modal message box (wxMessageBox unless a test replaced it) and returns the answer.
int PatienceMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);

// Replaces the function that shows message boxes; returns the one it replaced.
MessageBoxFunction SetPatienceMessageBox(MessageBoxFunction function);

// Marks, while it lives, that a modal box or dialog of Quarrendale stands. The code that opened
// one runs on once it has gone, so the main frame is not destroyed while any stands.
class StandingBox {
public:
    StandingBox();
    ~StandingBox();
    StandingBox(const StandingBox&) = delete;
    StandingBox& operator=(const StandingBox&) = delete;

    static bool Any();
};
