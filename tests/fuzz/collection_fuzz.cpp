// Fuzz target: indexing any collection file, reading the index back and loading its poems.
#include "fuzzsupport.h"
#include "poemfuzz.h"

#include "collection.h"

#include <algorithm>

namespace {

// Loading every poem of a collection of hundreds is slow and tells little more than the first few.
const int POEMS_LOADED = 40;

// The index as the collection file defines it: a poem after each '#' and the byte after it.
UNTRACED std::vector<int> ExpectedIndex(const std::string& collection)
{
    std::vector<int> index{0};
    for (size_t i = 0; i < collection.size() && index.size() < size_t(POEM_INDEX_SIZE); ++i) {
        if (collection[i] != '#')
            continue;
        ++i;
        index.push_back(int(std::min(i + 1, collection.size())));
    }
    return index;
}

void CheckIndexInMemory(const std::vector<int>& expected, const char* when)
{
    if (PoemCount != int(expected.size()))
        Fail(std::string(when) + ": " + std::to_string(PoemCount) + " poems, not " + std::to_string(expected.size()));
    for (int i = 0; i < PoemCount; ++i) {
        if (PoemIndex[i] != expected[i])
            Fail(std::string(when) + ": entry " + std::to_string(i) + " is " + std::to_string(PoemIndex[i]));
    }
}

void CheckCollection(const std::string& collection)
{
    ResetViewer();
    WriteBytes(PoemStem() + ".dat", collection);

    CheckIndex();
    if (!IndexUsable || !WasShown(INDEX_NOT_FOUND_TEXT) || !WasShown(INDEX_COMPILED_TEXT))
        Fail("a collection without an index did not get one");
    const std::vector<int> expected = ExpectedIndex(collection);
    CheckIndexInMemory(expected, "compiled");

    PoemCount = 0;
    std::fill(std::begin(PoemIndex), std::end(PoemIndex), 0);
    if (!LoadIndex(IndexStem))
        Fail("the index file just written cannot be read");
    CheckIndexInMemory(expected, "read back");

    for (int i = 0; i < PoemCount; ++i) {
        if (i >= POEMS_LOADED && i != PoemCount - 1)
            continue;
        ShownMessages.clear();
        CurrentPoem = i;
        const bool loaded = LoadPoem(DataStem, -1);
        CheckLoadedPoem(collection, PoemIndex[i], loaded);
    }
    RemovePoemFiles();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPoemTarget(false);
    return 0;
}

// Input: the collection file, used as it is and again across the end of a block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string collection(reinterpret_cast<const char*>(data), size);
    CheckCollection(collection);
    CheckCollection(AcrossBlocks(collection));
    return 0;
}
