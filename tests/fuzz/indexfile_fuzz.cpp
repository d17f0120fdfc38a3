// Fuzz target: reading any index file, choosing poems through it and loading them.
#include "fuzzsupport.h"
#include "poemfuzz.h"

#include "collection.h"
#include "page.h"

namespace {

// Only the first 40 entries are loaded in order, and 40 / 4 = 10 random draws are made.
const int POEMS_LOADED = 40;
// This collection is used when the input has no NUL: three poems separated by '#', the last of
// them without an @T line.
const char* const COLLECTION =
    "@T First\n@A Someone\nA line\n@P\nAnother line\n#\n@T Second\nShort\n#\nNo title at all\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPoemTarget(false);
    return 0;
}

// Input: the index file's bytes, then after a NUL byte the collection file's, if it exists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetViewer();
    const std::string input(reinterpret_cast<const char*>(data), size);
    // When there is no NUL, nul is npos and substr(0, npos) below makes the whole input the index
    // file. A NUL at the end gives an empty collection.
    const size_t nul = input.find('\0');
    const std::string collection = nul == std::string::npos ? COLLECTION : input.substr(nul + 1);
    WriteBytes(PoemStem() + ".idx", input.substr(0, nul));
    WriteBytes(PoemStem() + ".dat", collection);

    CheckIndex();
    if (PoemCount > POEM_INDEX_SIZE)
        Fail("the index holds " + std::to_string(PoemCount) + " entries");
    // The "not found" and "compiled" messages must appear together or not at all, and an empty
    // index must never survive.
    if (WasShown(INDEX_NOT_FOUND_TEXT) != WasShown(INDEX_COMPILED_TEXT) || PoemCount == 0)
        Fail("an index file without poems was kept, or one was announced and not rebuilt");
    if (!IndexUsable)
        Fail("a readable index file was not used");
    for (int i = 0; i < PoemCount; ++i) {
        // An entry of -1 is accepted, while anything below it fails.
        if (PoemIndex[i] < -1)
            Fail("entry " + std::to_string(i) + " is " + std::to_string(PoemIndex[i]));
    }

    ShownMessages.clear();
    for (int i = 0; i < POEMS_LOADED / 4; ++i) {
        LoadRandomPoem();
        if (PoemCount <= 0 ? CurrentPoem != -1 || !WasShown(NO_SUCH_POEM_TEXT) : CurrentPoem < 0 || CurrentPoem >= PoemCount)
            Fail("the random choice gave entry " + std::to_string(CurrentPoem) + " of " + std::to_string(PoemCount));
    }
    for (int i = 0; i < PoemCount && i < POEMS_LOADED; ++i) {
        ShownMessages.clear();
        CurrentPoem = i;
        // Passing -1 makes LoadPoem take its place from CurrentPoem. The result is checked against
        // the collection at this entry's offset.
        const bool loaded = LoadPoem(DataStem, -1);
        CheckLoadedPoem(collection, PoemIndex[i], loaded);
    }
    RemovePoemFiles();
    return 0;
}
