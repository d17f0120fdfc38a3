// Shared parts of the poem viewer's fuzz targets: its variables put back between inputs, and
// what a poem of a collection should load as.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// Starts the library (with a display only when asked) and answers every message box.
void StartPoemTarget(bool withDisplay);

// Puts every program-wide variable of the viewer back as a fresh process has it, with an empty
// text buffer, the stems naming files in the private directory, and no message shown.
void ResetViewer();

// The stem of both files, in the private directory.
const std::string& PoemStem();

// The message boxes shown since the last ResetViewer, as their texts.
extern std::vector<wxString> ShownMessages;
bool WasShown(const char* text);

// The text the poem starting at offset of the collection loads as: the bytes up to the next '#'
// or the end, each line feed preceded by a carriage return.
std::string ExpectedPoem(const std::string& collection, long offset);

// Fails unless the last LoadPoem gave what the collection holds at offset: the text itself, or
// "Poetry buffer exceeded." when it does not fit; either way a NUL-terminated buffer.
void CheckLoadedPoem(const std::string& collection, long offset, bool loaded);

// The collection with bytes put before it so that the end of the first block that the viewer
// reads falls in its middle. Those bytes fold to nothing a user can type, and none is a '#'.
std::string AcrossBlocks(const std::string& collection);

// Removes the files of the last input, so that the next one starts without them.
void RemovePoemFiles();
