// File names carried byte for byte between the system and the library.
#include "filenames.h"

#include <wx/strconv.h>
#include <wx/utils.h>

#include <cstdlib>

namespace {

// Bytes that are not UTF-8, and those of the characters that stand for such bytes, become one
// character each, which turns back into that byte: every name comes back as it was.
wxMBConvUTF8 ByteFileNames(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);

} // namespace

void UseByteFileNames()
{
    wxConvFileName = &ByteFileNames;
}

wxString HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return wxGetHomeDir();
    return wxString(home, *wxConvFileName);
}
