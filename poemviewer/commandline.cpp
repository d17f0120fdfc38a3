// Arguments carried byte for byte through the library's Unicode command line.
#include "commandline.h"

#include <vector>

wxChar** ByteArguments(int argc, char** argv)
{
    // Static, so the strings and the pointer array outlive the call; a later call rebuilds both in
    // place.
    static std::vector<std::wstring> texts;
    static std::vector<wxChar*> pointers;
    texts.clear();
    for (int i = 0; i < argc; ++i) {
        std::wstring text;
        for (const char* byte = argv[i]; *byte; ++byte)
            text += wchar_t(static_cast<unsigned char>(*byte));
        texts.push_back(text);
    }
    // The pointers are taken only once every string is in texts, since growing that vector could
    // move the strings.
    pointers.clear();
    for (std::wstring& text : texts)
        pointers.push_back(text.data());
    // A null pointer ends the array, as one ends argv.
    pointers.push_back(nullptr);
    return pointers.data();
}

std::string ArgumentBytes(const wxString& argument)
{
    std::string bytes;
    // Each character's code goes back as one byte, undoing ByteArguments.
    for (wxUniChar character : argument)
        bytes += static_cast<char>(character.GetValue());
    return bytes;
}
