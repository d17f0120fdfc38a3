// The message boxes of Quarrendale.
#include "messagebox.h"

#include <wx/msgdlg.h>

static int ShowWithLibrary(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return wxMessageBox(text, caption, style, parent);
}

// Tests swap this pointer through SetPatienceMessageBox to answer boxes without showing them.
static MessageBoxFunction CurrentFunction = ShowWithLibrary;
static int StandingCount = 0;

int PatienceMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // Counts the box as standing for as long as the call blocks, so StandingBox::Any stays true
    // while any box, nested ones included, is open.
    StandingBox standing;
    return CurrentFunction(text, caption, style, parent);
}

MessageBoxFunction SetPatienceMessageBox(MessageBoxFunction function)
{
    MessageBoxFunction previous = CurrentFunction;
    CurrentFunction = function;
    return previous;
}

StandingBox::StandingBox()
{
    ++StandingCount;
}

StandingBox::~StandingBox()
{
    --StandingCount;
}

bool StandingBox::Any()
{
    return StandingCount > 0;
}
