// File names as the bytes the system hands over, whatever the locale.
#pragma once

#include <wx/string.h>

// Makes the library take every file name byte for byte: UTF-8 where the bytes are UTF-8, every
// other byte carried through as a character of its own. Called before the library starts.
void UseByteFileNames();

// The home folder from the bytes of HOME: the library reads HOME by the process's locale, which is
// C, and takes the password file's home for any name beyond ASCII. Where HOME is unset or empty,
// the library's own answer.
wxString HomeFolder();
