// File names carried byte for byte between the system and the library.
#include "filenames.h"

#include <wx/strconv.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Bytes that are not UTF-8, and those of the characters that stand for such bytes, become one
// character each, which turns back into that byte: every name comes back as it was.
wxMBConvUTF8 ByteFileNames(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);

} // namespace

void UseByteFileNames()
{
    wxConvFileName = &ByteFileNames;
}

wxChar** FileNameArguments(int argc, char** argv)
{
    static std::vector<std::wstring> texts;
    static std::vector<wxChar*> pointers;
    texts.clear();
    for (int i = 0; i < argc; ++i)
        texts.push_back(wxString(argv[i], *wxConvFileName).ToStdWstring());
    pointers.clear();
    for (std::wstring& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers.data();
}

wxString HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return wxGetHomeDir();
    return wxString(home, *wxConvFileName);
}
