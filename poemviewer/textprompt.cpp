// The text prompt of Lorvanic.
#include "textprompt.h"

#include <wx/textdlg.h>

// The library prompt is given no parent window and default coordinates, and the last argument asks
// for the dialog to be centred.
static wxString AskWithLibrary(const wxString& message, const wxString& caption, const wxString& defaultValue)
{
    return wxGetTextFromUser(message, caption, defaultValue, nullptr, wxDefaultCoord, wxDefaultCoord, true);
}

// Shared by both functions below, this starts as the library prompt, so callers that never replace
// it get the real dialog.
static TextPromptFunction CurrentFunction = AskWithLibrary;

wxString PoemTextPrompt(const wxString& message, const wxString& caption, const wxString& defaultValue)
{
    return CurrentFunction(message, caption, defaultValue);
}

// Hands back the function it replaced, so a test can restore the prompt by passing that value back
// in.
TextPromptFunction SetPoemTextPrompt(TextPromptFunction function)
{
    TextPromptFunction previous = CurrentFunction;
    CurrentFunction = function;
    return previous;
}
