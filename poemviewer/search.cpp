// Scanning the collection file for the search string, both folded to lower case.
#include "search.h"

#include "collection.h"
#include "page.h"
#include "textprompt.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

wxString SearchString;
long LastMatchPoemStart = 0;
long LastMatchPosition = -1;
bool SearchAccepted = false;
bool ContinueSearch = false;

static constexpr int FOLD_BIT = 0x20;
static constexpr long NO_POEM = -1;
static constexpr wxUint32 LAST_LATIN1_CODE = 0xFF;
// Every folded byte has the fold bit, so this one matches none.
static constexpr char MATCHES_NO_BYTE = 0;

namespace {

constexpr std::uint64_t EVERY_BYTE = 0x0101010101010101;

// Whether one of the eight bytes, folded, may be wanted or '#'; never false when one is.
bool MayHoldFolded(const unsigned char* bytes, int wanted)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    word |= FOLD_BIT * EVERY_BYTE;
    for (unsigned char byte : {static_cast<unsigned char>(wanted), static_cast<unsigned char>('#')}) {
        std::uint64_t difference = word ^ (byte * EVERY_BYTE);
        if ((difference - EVERY_BYTE) & ~difference & (0x80 * EVERY_BYTE))
            return true;
    }
    return false;
}

// The collection read in blocks: one library call per byte made the scan many times as slow as
// reading the file.
class BlockReader {
public:
    BlockReader(std::FILE* file, long start) : m_file(file), m_block(FILE_BLOCK_SIZE), m_start(start) {}

    // The next byte, or EOF.
    int Next()
    {
        if (m_at == m_size && !Fill())
            return EOF;
        return m_block[m_at++];
    }

    // Passes over the bytes that fold neither to wanted nor to '#', up to the next one or the end
    // of the file; eight at a time where none of the eight can be one.
    void SkipToFolded(int wanted)
    {
        do {
            while (m_at < m_size) {
                if (m_size - m_at >= sizeof(std::uint64_t) && !MayHoldFolded(&m_block[m_at], wanted)) {
                    m_at += sizeof(std::uint64_t);
                    continue;
                }
                int folded = m_block[m_at] | FOLD_BIT;
                if (folded == wanted || folded == '#')
                    return;
                ++m_at;
            }
        } while (Fill());
    }

    // The file position just after the last byte that Next gave.
    long Position() const { return m_start + static_cast<long>(m_at); }

private:
    bool Fill()
    {
        m_start += static_cast<long>(m_size);
        m_size = std::fread(m_block.data(), 1, m_block.size(), m_file);
        m_at = 0;
        return m_size > 0;
    }

    std::FILE* m_file;
    std::vector<unsigned char> m_block;
    long m_start;
    size_t m_size = 0;
    size_t m_at = 0;
};

// The typed text as the collection holds it, in single-byte Latin-1, folded as the file's bytes
// are. A letter that Latin-1 cannot hold cannot be in the collection: it matches no byte, so the
// scan runs to the end as for any text that is not there.
std::string FoldedCollectionBytes(const wxString& typed)
{
    std::string bytes;
    for (wxUniChar letter : typed) {
        const wxUint32 code = letter.GetValue();
        bytes += code > LAST_LATIN1_CODE ? MATCHES_NO_BYTE : static_cast<char>(code | FOLD_BIT);
    }
    return bytes;
}

} // namespace

void Search(PoemFrame* frame, bool ask)
{
    if (!ask && !SearchString.empty()) {
        ContinueSearch = true;
        SearchAccepted = true;
    } else {
        wxString answer = PoemTextPrompt(SEARCH_PROMPT, SEARCH_CAPTION, SearchString);
        SearchAccepted = !answer.empty();
        if (SearchAccepted)
            SearchString = answer;
    }
    if (SearchString.empty() || !SearchAccepted)
        return;

    long start = SearchFile();
    if (start == SEARCH_FILE_MISSING)
        return;
    if (start < 0) {
        LastMatchPoemStart = 0;
        ShowNotice(NOT_FOUND_TEXT, NOTICE_CAPTION);
        return;
    }
    LoadPoem(DataStem, start);
    LayoutPage(frame);
}

long SearchFile()
{
    const std::string wanted = FoldedCollectionBytes(SearchString);
    const size_t length = wanted.size();
    size_t matched = 0;
    long start = 0;
    long skipped = NO_POEM;
    if (ContinueSearch) {
        start = LastMatchPosition + 1;
        skipped = LastMatchPoemStart;
    } else {
        LastMatchPoemStart = 0;
    }

    std::string name = FormatWithName(DATA_FILE_PATTERN, DataStem);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) {
        ErrorText = FormatWithName(DATA_FILE_MISSING_TEXT, name);
        ShowError(ErrorText, ERROR_CAPTION);
        return SEARCH_FILE_MISSING;
    }

    std::fseek(file, start, SEEK_SET);
    BlockReader reader(file, std::ftell(file));
    bool found = false;
    bool atEnd = false;
    while (!found) {
        // With nothing matched, a byte that folds neither to the first byte wanted nor to '#'
        // changes nothing.
        if (matched == 0)
            reader.SkipToFolded(static_cast<unsigned char>(wanted[0]));
        int c = reader.Next();
        if (c == EOF) {
            atEnd = true;
            break;
        }
        int folded = c | FOLD_BIT;
        if (folded == static_cast<unsigned char>(wanted[matched]) && LastMatchPoemStart != skipped) {
            if (matched == 0)
                LastMatchPosition = reader.Position();
            if (matched == length - 1)
                found = true;
            ++matched;
        } else {
            matched = 0;
        }
        if (folded == '#') {
            if (reader.Next() == EOF) {
                atEnd = true;
                break;
            }
            LastMatchPoemStart = reader.Position();
        }
    }
    // A collection that opens but cannot be read, such as a folder, is as good as missing.
    const bool unreadable = std::ferror(file);
    std::fclose(file);
    if (unreadable) {
        ErrorText = FormatWithName(DATA_FILE_MISSING_TEXT, name);
        ShowError(ErrorText, ERROR_CAPTION);
        return SEARCH_FILE_MISSING;
    }

    if (atEnd)
        LastMatchPosition = -1;
    return found ? LastMatchPoemStart : -1;
}

void ResetSearch()
{
    SearchString.clear();
    LastMatchPoemStart = 0;
    LastMatchPosition = -1;
    SearchAccepted = false;
    ContinueSearch = false;
}
