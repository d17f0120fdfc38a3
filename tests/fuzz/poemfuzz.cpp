// Shared parts of the poem viewer's fuzz targets.
#include "poemfuzz.h"

#include "fuzzsupport.h"

#include "collection.h"
#include "messagebox.h"
#include "page.h"
#include "poemapp.h"
#include "search.h"

#include <algorithm>
#include <cstring>

std::vector<wxString> ShownMessages;

namespace {

std::string Stem;

// Answering wxOK makes each box the viewer raises behave as if the user had pressed OK, while its
// text is recorded.
int RecordMessage(const wxString& text, const wxString&, long, wxWindow*)
{
    ShownMessages.push_back(text);
    return wxOK;
}

} // namespace

void StartPoemTarget(bool withDisplay)
{
    StartLibrary(withDisplay);
    SetPoemMessageBox(RecordMessage);
    // This must follow StartLibrary, since PrivateDir is empty until then.
    Stem = PrivateDir() + "/poems";
}

void ResetViewer()
{
    ShownMessages.clear();
    PointSize = DEFAULT_POINT_SIZE;
    std::memset(PoemIndex, 0, sizeof PoemIndex);
    PoemCount = 0;
    CurrentPoem = -1;
    IndexUsable = false;
    ErrorText.clear();
    IndexStem = Stem;
    DataStem = Stem;
    // A single start at 0 means the first page begins at the start of the text.
    PageStarts.assign(1, 0);
    PageTitles.assign(1, std::string());
    // The largest extent means the room does not limit pages unless a target sets it.
    PageRoom = wxSize(MAX_PAGE_EXTENT, MAX_PAGE_EXTENT);
    PageNumber = 0;
    HasNextPage = false;
    PageWidth = 0;
    PageHeight = 0;
    LineBuffer.clear();
    TitleBuffer.clear();
    ResetSearch();
    AllocatePoemText();
}

const std::string& PoemStem()
{
    return Stem;
}

bool WasShown(const char* text)
{
    for (const wxString& shown : ShownMessages) {
        if (shown == text)
            return true;
    }
    return false;
}

UNTRACED std::string ExpectedPoem(const std::string& collection, long offset)
{
    std::string text;
    // A negative offset starts at the end of the collection and so yields an empty text. For
    // example, "ab\nc#d" at offset 0 gives "ab\r\nc".
    for (size_t i = offset < 0 ? collection.size() : size_t(offset); i < collection.size(); ++i) {
        if (collection[i] == '#')
            break;
        if (collection[i] == '\n')
            text += '\r';
        text += collection[i];
    }
    return text;
}

void CheckLoadedPoem(const std::string& collection, long offset, bool loaded)
{
    // The whole buffer is searched, so a terminator anywhere in it satisfies this check.
    if (std::memchr(PoemText, '\0', POEM_TEXT_SIZE) == nullptr)
        Fail("the text buffer holds no NUL");
    if (PageNumber != 0 || HasNextPage)
        Fail("loading a poem left the page state as it was");
    const std::string expected = ExpectedPoem(collection, offset);
    // A poem counts as fitting only when it leaves at least two bytes of the buffer unused by
    // text.
    const bool fits = expected.size() <= size_t(POEM_TEXT_SIZE - 2);
    // The load must succeed exactly when the poem fits, and the "exceeded" message must appear
    // exactly when it does not.
    if (loaded != fits || WasShown(BUFFER_EXCEEDED_TEXT) == fits)
        Fail("a poem of " + std::to_string(expected.size()) + " bytes " + (loaded ? "loaded" : "did not load"));
    if (fits && (std::memcmp(PoemText, expected.data(), expected.size()) != 0 || PoemText[expected.size()] != '\0'))
        Fail("the poem at " + std::to_string(offset) + " loaded as another text");
}

std::string AcrossBlocks(const std::string& collection)
{
    const char filler = char(0xE0);
    // For a 100-byte collection, FILE_BLOCK_SIZE - 50 filler bytes put the block's end 50 bytes
    // in. A collection of twice the block size or more gets no filler.
    return std::string(FILE_BLOCK_SIZE - std::min(collection.size() / 2, FILE_BLOCK_SIZE), filler) + collection;
}

void RemovePoemFiles()
{
    ClearPrivateDir();
}
