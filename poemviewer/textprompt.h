// The search prompt of Lorvanic goes through PoemTextPrompt, so that tests can answer it.
#pragma once

#include <wx/string.h>

using TextPromptFunction = wxString (*)(const wxString& message, const wxString& caption, const wxString& defaultValue);

// Asks for a line of text (wxGetTextFromUser unless a test replaced it); empty when cancelled.
wxString PoemTextPrompt(const wxString& message, const wxString& caption, const wxString& defaultValue);

// Replaces the function that asks; returns the one it replaced.
TextPromptFunction SetPoemTextPrompt(TextPromptFunction function);
