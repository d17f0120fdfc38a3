// Fuzz target: searching any collection for any strings, with "Next match" in between.
#include "fuzzsupport.h"
#include "poemfuzz.h"

#include "collection.h"
#include "search.h"

namespace {

const int FOLD_BIT = 0x20;

// The scan of the collection followed byte by byte in memory, to hold the file scan against.
struct ScanModel {
    long lastMatchPoemStart = 0;
    long lastMatchPosition = -1;

    UNTRACED long Scan(const std::string& file, const std::string& wanted, bool continuing)
    {
        size_t i = 0;
        bool skipping = false;
        long skipped = 0;
        if (continuing) {
            i = size_t(lastMatchPosition + 1);
            skipping = true;
            skipped = lastMatchPoemStart;
        } else {
            lastMatchPoemStart = 0;
        }
        size_t matched = 0;
        bool found = false;
        bool atEnd = false;
        while (!found) {
            if (i >= file.size()) {
                atEnd = true;
                break;
            }
            const int folded = static_cast<unsigned char>(file[i++]) | FOLD_BIT;
            const int foldedWanted = static_cast<unsigned char>(wanted[matched]) | FOLD_BIT;
            if (folded == foldedWanted && !(skipping && lastMatchPoemStart == skipped)) {
                if (matched == 0)
                    lastMatchPosition = long(i);
                found = matched == wanted.size() - 1;
                ++matched;
            } else {
                matched = 0;
            }
            if (folded == '#') {
                if (i >= file.size()) {
                    atEnd = true;
                    break;
                }
                lastMatchPoemStart = long(++i);
            }
        }
        if (atEnd)
            lastMatchPosition = -1;
        return found ? lastMatchPoemStart : -1;
    }
};

void RunCommands(const std::string& commands, const std::string& collection)
{
    ResetViewer();
    WriteBytes(PoemStem() + ".dat", collection);

    ScanModel model;
    bool continuing = false;
    std::string searched;
    for (const std::string& typed : SplitAtNul(reinterpret_cast<const uint8_t*>(commands.data()), commands.size())) {
        // What the Search command does before and after the scan, without the page layout; each
        // typed byte is the Latin-1 letter of that code.
        if (typed.empty() && !SearchString.empty()) {
            ContinueSearch = continuing = true;
        } else if (!typed.empty()) {
            searched = typed;
            SearchString = wxString(typed.data(), wxConvISO8859_1, typed.size());
        } else {
            continue;
        }
        const long expected = model.Scan(collection, searched, continuing);
        const long start = SearchFile();
        if (start != expected || LastMatchPoemStart != model.lastMatchPoemStart
            || LastMatchPosition != model.lastMatchPosition)
            Fail("the search for \"" + searched + "\" gave " + std::to_string(start) + ", not "
                 + std::to_string(expected));
        if (start < 0) {
            LastMatchPoemStart = model.lastMatchPoemStart = 0;
            continue;
        }
        ShownMessages.clear();
        const bool loaded = LoadPoem(DataStem, start);
        CheckLoadedPoem(collection, start, loaded);
    }
    RemovePoemFiles();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPoemTarget(false);
    return 0;
}

// Input: the commands up to the first line feed, separated by NUL bytes, each a typed search
// string or, when empty, "Next match"; then the collection file, searched as it is and again
// across the end of a block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string commands = input.substr(0, lineEnd);
    const std::string collection = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
    RunCommands(commands, collection);
    RunCommands(commands, AcrossBlocks(collection));
    return 0;
}
