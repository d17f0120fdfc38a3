// Reading and building the index of the poem collection, loading one poem, and the message boxes.
#include "collection.h"

#include "messagebox.h"
#include "page.h"
#include "random.h"

#include <wx/defs.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

char* PoemText = nullptr;
int PoemIndex[POEM_INDEX_SIZE];
int PoemCount = 0;
std::string IndexStem;
std::string DataStem;
int CurrentPoem = -1;
bool IndexUsable = false;
std::string ErrorText;

// Marks an index entry that names no place in the collection: it loads as an empty poem.
static constexpr int UNUSABLE_ENTRY = -1;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int IndexEntry(long position)
{
    return position < 0 || position > INT_MAX ? UNUSABLE_ENTRY : static_cast<int>(position);
}

File OpenFile(const std::string& name, const char* mode)
{
    return File(std::fopen(name.c_str(), mode));
}

// File names may come from the command line in any encoding; a message must still show them.
wxString MessageText(const std::string& bytes)
{
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

} // namespace

void AllocatePoemText()
{
    delete[] PoemText;
    PoemText = new char[POEM_TEXT_SIZE]();
}

void ReleasePoemText()
{
    delete[] PoemText;
    PoemText = nullptr;
}

std::string FormatWithName(const char* pattern, const std::string& name)
{
    std::string text = pattern;
    std::string::size_type at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

void ShowError(const std::string& text, const std::string& caption)
{
    PoemMessageBox(MessageText(text), MessageText(caption), wxOK | wxICON_EXCLAMATION);
}

void ShowNotice(const std::string& text, const std::string& caption)
{
    PoemMessageBox(MessageText(text), MessageText(caption), wxOK | wxICON_INFORMATION);
}

void CheckIndex()
{
    IndexUsable = LoadIndex(IndexStem);
    if (IndexUsable && PoemCount != 0)
        return;
    ShowError(INDEX_NOT_FOUND_TEXT, NOTICE_CAPTION);
    IndexUsable = CompileIndex();
}

bool LoadIndex(const std::string& stem)
{
    File file = OpenFile(FormatWithName(INDEX_FILE_PATTERN, stem), "r");
    if (!file)
        return false;

    long count = 0;
    if (std::fscanf(file.get(), "%ld", &count) == 1) {
        if (count > POEM_INDEX_SIZE)
            count = POEM_INDEX_SIZE;
        PoemCount = count < INT_MIN ? INT_MIN : static_cast<int>(count);
    }

    // An entry that cannot be read repeats the one before it.
    int offset = UNUSABLE_ENTRY;
    for (int i = 0; i < PoemCount; ++i) {
        long number = 0;
        if (std::fscanf(file.get(), "%ld", &number) == 1)
            offset = IndexEntry(number);
        PoemIndex[i] = offset;
    }
    return true;
}

bool CompileIndex()
{
    std::string dataName = FormatWithName(DATA_FILE_PATTERN, DataStem);
    File data = OpenFile(dataName, "rb");
    if (!data) {
        ErrorText = FormatWithName(DATA_FILE_MISSING_TEXT, dataName);
        ShowError(ErrorText, ERROR_CAPTION);
        return false;
    }

    PoemIndex[0] = 0;
    PoemCount = 1;
    // In blocks: one library call per byte made this many times as slow as reading the file.
    std::vector<char> block(FILE_BLOCK_SIZE);
    long blockStart = 0;
    // The byte after a '#' that ended the previous block belongs to no poem.
    bool separatorOpen = false;
    while (PoemCount < POEM_INDEX_SIZE) {
        size_t got = std::fread(block.data(), 1, block.size(), data.get());
        if (got == 0)
            break;
        size_t at = 0;
        if (separatorOpen) {
            separatorOpen = false;
            PoemIndex[PoemCount++] = IndexEntry(blockStart + 1);
            at = 1;
        }
        while (PoemCount < POEM_INDEX_SIZE && at < got) {
            const void* hash = std::memchr(block.data() + at, '#', got - at);
            if (!hash)
                break;
            size_t separator = static_cast<const char*>(hash) - block.data();
            if (separator + 1 == got) {
                separatorOpen = true;
                break;
            }
            at = separator + 2;
            PoemIndex[PoemCount++] = IndexEntry(blockStart + static_cast<long>(at));
        }
        blockStart += static_cast<long>(got);
    }
    // A '#' as the file's last byte starts an empty last poem at the end of the file.
    if (separatorOpen && PoemCount < POEM_INDEX_SIZE)
        PoemIndex[PoemCount++] = IndexEntry(blockStart);
    data.reset();

    std::string indexName = FormatWithName(INDEX_FILE_PATTERN, IndexStem);
    File index = OpenFile(indexName, "w");
    if (!index) {
        ErrorText = FormatWithName(INDEX_NOT_CREATED_TEXT, indexName);
        ShowError(ErrorText, ERROR_CAPTION);
        return false;
    }
    std::fprintf(index.get(), "%ld\n\n", static_cast<long>(PoemCount));
    for (int i = 0; i < PoemCount; ++i)
        std::fprintf(index.get(), "%ld\n", static_cast<long>(PoemIndex[i]));
    index.reset();

    ShowNotice(INDEX_COMPILED_TEXT, NOTICE_CAPTION);
    return true;
}

int PickRandomIndex()
{
    // Only a negative count read from a damaged index file leads here without poems.
    if (PoemCount <= 0) {
        PoemRandom();
        ShowError(NO_SUCH_POEM_TEXT, ERROR_CAPTION);
        return -1;
    }
    return PoemRandom() % PoemCount;
}

bool LoadPoem(const std::string& stem, long position)
{
    HasNextPage = false;
    PageNumber = 0;

    std::string name = FormatWithName(DATA_FILE_PATTERN, stem);
    File file = OpenFile(name, "rb");
    if (!file) {
        ErrorText = FormatWithName(POEM_FILE_MISSING_TEXT, name);
        ShowError(ErrorText, ERROR_CAPTION);
        return false;
    }

    if (position < 0)
        position = CurrentPoem >= 0 && CurrentPoem < POEM_INDEX_SIZE ? PoemIndex[CurrentPoem] : UNUSABLE_ENTRY;
    if (position < 0 || std::fseek(file.get(), position, SEEK_SET) != 0) {
        PoemText[0] = '\0';
        return true;
    }

    int n = 0;
    for (;;) {
        int c = std::fgetc(file.get());
        if (c == '\n') {
            PoemText[n++] = '\r';
            if (n == POEM_TEXT_SIZE)
                break;
        }
        PoemText[n++] = static_cast<char>(c);
        if (n == POEM_TEXT_SIZE)
            break;
        if (c == '#' || c == EOF) {
            PoemText[n - 1] = '\0';
            return true;
        }
    }

    file.reset();
    PoemText[POEM_TEXT_SIZE - 1] = '\0';
    ShowError(BUFFER_EXCEEDED_TEXT, ERROR_CAPTION);
    return false;
}
