// Searching the poem collection for a typed text, and stepping from match to match.
#pragma once

#include <wx/string.h>

class PoemFrame;

constexpr const char* SEARCH_PROMPT = "Enter search string";
constexpr const char* SEARCH_CAPTION = "Search";
constexpr const char* NOT_FOUND_TEXT = "Search string not found.";

// What SearchFile gives when the collection cannot be opened or read: the search ends there.
constexpr long SEARCH_FILE_MISSING = -2;

// The text as typed; empty while no string was accepted.
extern wxString SearchString;
extern long LastMatchPoemStart;
extern long LastMatchPosition;
extern bool SearchAccepted;
extern bool ContinueSearch;

// With ask false, goes on with the last string (asking when there is none).
void Search(PoemFrame* frame, bool ask);
// The start of the next poem holding SearchString, -1 without one, or SEARCH_FILE_MISSING.
long SearchFile();

// Puts the search back as it is when the program starts.
void ResetSearch();
