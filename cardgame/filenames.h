// File names as the bytes the system hands over, whatever the locale.
#pragma once

#include <wx/string.h>

// Makes the library take every file name byte for byte: UTF-8 where the bytes are UTF-8 (so that a
// message shows the name as it reads), every other byte carried through as a character of its own.
// Called before the library starts.
void UseByteFileNames();

// The arguments as file names, for the library's entry: it would decode them by the locale, and so
// name the program, and its score file, differently in each. The array lives until the process ends.
wxChar** FileNameArguments(int argc, char** argv);

// The home folder from the bytes of HOME: the library reads HOME by the process's locale, which is
// C, and takes the password file's home for any name beyond ASCII. Where HOME is unset or empty,
// the library's own answer.
wxString HomeFolder();
