// The command line with every byte of its arguments kept, whatever the locale.
#pragma once

#include <wx/string.h>

#include <string>

// The library converts a command line to Unicode by the locale and drops or alters arguments that
// are not text in it. Given these instead, where each byte travels as the character of the same
// code, it hands every argument on whole; its own options, all ASCII, still work. The array lives
// until the process ends.
wxChar** ByteArguments(int argc, char** argv);

// The bytes of an argument that came through ByteArguments.
std::string ArgumentBytes(const wxString& argument);
