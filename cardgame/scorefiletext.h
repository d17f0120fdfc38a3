// The score file's bytes as text that the configuration reads without a complaint of its own.
#pragma once

#include <wx/string.h>

#include <string>

// A file with the byte-order mark of UTF-16 or UTF-32 is read in that encoding, as editors save
// it. Otherwise each line is read as UTF-8 when it is UTF-8 and as Latin-1 when it is not, so that
// a stray byte spoils no other line. A line the configuration would stop at with an assertion or a
// logged complaint becomes a comment (a damaged group line together with the lines under it), the
// lines under a second line for a group move up to that group's first, as the configuration would
// read them, and a value it would complain about stays as literal text.
wxString ScoreFileText(const std::string& file);
