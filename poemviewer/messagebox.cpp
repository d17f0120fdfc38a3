// The message boxes of Lorvanic.
#include "messagebox.h"

#include <wx/msgdlg.h>

static int ShowWithLibrary(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return wxMessageBox(text, caption, style, parent);
}

// Every message box goes through this pointer, which starts at wxMessageBox and which
// SetPoemMessageBox swaps.
static MessageBoxFunction CurrentFunction = ShowWithLibrary;

int PoemMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return CurrentFunction(text, caption, style, parent);
}

// Returns the function it replaces, so a caller can put that one back afterwards.
MessageBoxFunction SetPoemMessageBox(MessageBoxFunction function)
{
    MessageBoxFunction previous = CurrentFunction;
    CurrentFunction = function;
    return previous;
}
