// Reading and building the index of the poem collection, loading one poem, and the message boxes.
#include "collection.h"

#include "messagebox.h"
#include "page.h"
#include "random.h"

#include <wx/defs.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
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
// As many links as the system follows in a path.
static constexpr int MAX_LINK_HOPS = 40;
static constexpr int MAX_TEMPORARY_ATTEMPTS = 100;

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

// Opens what stands at name without waiting for it: a named pipe with nobody at its other end
// would hold the open for ever. What opens is then read or written as any file is.
File OpenAtOnce(const std::string& name, int flags, const char* mode)
{
    const int descriptor = open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    const int status = fcntl(descriptor, F_GETFL);
    File file(status >= 0 && fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) == 0 ? fdopen(descriptor, mode) : nullptr);
    if (!file)
        close(descriptor);
    return file;
}

// Writes the count and the entries and closes the file; false unless all of it reached the file.
bool WriteIndex(std::FILE* file)
{
    std::fprintf(file, "%ld\n\n", static_cast<long>(PoemCount));
    for (int i = 0; i < PoemCount; ++i)
        std::fprintf(file, "%ld\n", static_cast<long>(PoemIndex[i]));
    // A full disk or a size limit may show only when the close sends the last block.
    const bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

// Rewrites the file itself; a write that fails leaves it empty, which the next start rebuilds.
bool WriteIndexInPlace(const std::string& name)
{
    const int flags = O_WRONLY | O_CREAT | O_TRUNC;
    File file = OpenAtOnce(name, flags, "w");
    if (!file)
        return false;
    if (WriteIndex(file.release()))
        return true;
    OpenAtOnce(name, flags, "w");
    return false;
}

// Where the index file really lives: at the end of the links in its place, which stay links.
std::string LinkTarget(std::string name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (int hop = 0; hop < MAX_LINK_HOPS && fs::is_symlink(name, error); ++hop) {
        const fs::path target = fs::read_symlink(name, error);
        if (error)
            break;
        name = target.is_absolute() ? target.string() : (fs::path(name).parent_path() / target).string();
    }
    return name;
}

// A new file beside target, with the permissions a new file gets; -1 when none can be made.
int CreateBeside(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < MAX_TEMPORARY_ATTEMPTS; ++attempt) {
        temporary = target + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".new";
        const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Writes the index file whole or not at all: into a new file that takes the old one's place only
// once it is complete, so that a full disk never leaves a cut index for the next start to trust.
bool WriteIndexFile(const std::string& name)
{
    const std::string target = LinkTarget(name);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    // An index the user may not write is kept as it is: a new file in its place would drop that.
    if (exists && access(target.c_str(), W_OK) != 0)
        return false;
    // A device such as /dev/null takes the writes itself; a folder refuses them.
    if (exists && !S_ISREG(existing.st_mode))
        return WriteIndexInPlace(target);

    std::string temporary;
    const int descriptor = CreateBeside(target, temporary);
    // A folder that takes no new files may still let an index in it be rewritten.
    if (descriptor < 0)
        return WriteIndexInPlace(target);
    if (exists)
        fchmod(descriptor, existing.st_mode & 07777);
    std::FILE* file = fdopen(descriptor, "w");
    if (!file)
        close(descriptor);
    if (!file || !WriteIndex(file) || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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
    File file = OpenAtOnce(FormatWithName(INDEX_FILE_PATTERN, stem), O_RDONLY, "r");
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
    // A collection that opens but cannot be read, such as a folder, is as good as missing.
    if (std::ferror(data.get())) {
        ErrorText = FormatWithName(DATA_FILE_MISSING_TEXT, dataName);
        ShowError(ErrorText, ERROR_CAPTION);
        return false;
    }
    // A '#' as the file's last byte starts an empty last poem at the end of the file.
    if (separatorOpen && PoemCount < POEM_INDEX_SIZE)
        PoemIndex[PoemCount++] = IndexEntry(blockStart);
    data.reset();

    std::string indexName = FormatWithName(INDEX_FILE_PATTERN, IndexStem);
    if (!WriteIndexFile(indexName)) {
        ErrorText = FormatWithName(INDEX_NOT_CREATED_TEXT, indexName);
        ShowError(ErrorText, ERROR_CAPTION);
        return false;
    }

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
        if (c == EOF && std::ferror(file.get())) {
            // As a file that cannot be opened: nothing read leaves the text as it was, and what
            // was read before a failure ends the text there.
            if (n > 0)
                PoemText[n] = '\0';
            file.reset();
            ErrorText = FormatWithName(POEM_FILE_MISSING_TEXT, name);
            ShowError(ErrorText, ERROR_CAPTION);
            return false;
        }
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
