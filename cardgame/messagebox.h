// Every message box of Quarrendale goes through PatienceMessageBox, so that tests can answer it.
#pragma once

#include <wx/string.h>

class wxWindow;

using MessageBoxFunction = int (*)(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// Shows a modal message box (wxMessageBox unless a test replaced it) and returns the answer.
int PatienceMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent = nullptr);

// Replaces the function that shows message boxes; returns the one it replaced.
MessageBoxFunction SetPatienceMessageBox(MessageBoxFunction function);
