// Searching the collection: folding, partial matches, skipping the last poem, and the prompt.
#include "collection.h"
#include "messagerecorder.h"
#include "page.h"
#include "poemapp.h"
#include "poemframe.h"
#include "search.h"
#include "viewerfixture.h"

#include <wx/defs.h>

#include <clocale>
#include <cstring>

namespace {

// Each poem starts on its own line; the offsets are found by their first words.
const std::string COLLECTION = "@T One\nA Rose by the gate,\nand a rose again.\n#\n"
                               "@T Two\nIn the night, nothing to find; aaab\n#\n"
                               "@T Three\nSHOUTING ROSE\nthe end of a word\nword begins\n#\n"
                               "@T Four\nthe last rose\n";

// A collection of single-byte Latin-1 text, as the page shows it; the third poem was saved as UTF-8.
const std::string LATIN1_COLLECTION = "@T Erstes\nDie Rose am Tor\n#\n"
                                      "@T Zweites\nDas M\xE4" "dchen im Schlo\xDF\n#\n"
                                      "@T Drittes\nEin Fr\xC3\xA4ulein\n";

// Returns the byte offset at which the poem titled title begins, which is the number Find returns
// when that poem is on show.
long StartOf(const char* title, const std::string& collection = COLLECTION)
{
    return long(collection.find(std::string("@T ") + title));
}

// Sets a locale for the life of the object.
class LocaleChange {
public:
    // Querying with nullptr leaves the locale as it is; the result is copied into a std::string at
    // once because the C library may overwrite that text on the next setlocale call.
    explicit LocaleChange(const char* locale)
        : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        std::setlocale(LC_ALL, locale);
    }
    ~LocaleChange() { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};

class SearchTest : public ViewerTest {
protected:
    // Messages from start-up are cleared so that Find sees only those of its own command, and
    // CurrentPoem is set to 1 so Find can check that a hit leaves it there.
    void SetUp() override
    {
        ViewerTest::SetUp();
        Start(Collection());
        MessageRecorder::Reset();
        CurrentPoem = 1;
    }

    // Find scans this same text to map the shown poem back to an offset, so an override changes
    // both the file searched and the expected offsets.
    virtual std::string Collection() const { return COLLECTION; }

    // Runs one command, answering the prompt with the UTF-8 text answer, and tells which poem it
    // shows afterwards, or -1 after "not found".
    long Find(const char* answer, bool ask = true)
    {
        // A null answer queues nothing, for the "Next match" calls made with ask false.
        if (answer)
            PromptRecorder::answers.push_back(wxString::FromUTF8(answer));
        MessageRecorder::Reset();
        // A marker in the page text lets a "not found" result prove that the search left the shown
        // poem alone.
        std::strcpy(PoemText, "untouched");
        Search(TheFrame, ask);
        // Any message counts as "not found", and it must be exactly one information box with
        // NOT_FOUND_TEXT.
        if (!MessageRecorder::shown.empty()) {
            EXPECT_EQ(MessageRecorder::shown.size(), 1u);
            EXPECT_EQ(MessageRecorder::shown[0].text, NOT_FOUND_TEXT);
            EXPECT_EQ(MessageRecorder::shown[0].caption, "Lorvanic");
            EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxICON_INFORMATION);
            EXPECT_STREQ(PoemText, "untouched");
            return -1;
        }
        // A hit reloads the page from its first page without changing CurrentPoem.
        EXPECT_EQ(CurrentPoem, 1);
        EXPECT_EQ(PageNumber, 0);
        const std::string collection = Collection();
        // Each title line, with CRLF appended as the shown text holds it, is compared with the
        // start of PoemText; for "@T One" at offset 0 the expected prefix is "@T One\r\n", and a
        // match returns 0.
        for (size_t title = collection.find("@T "); title != std::string::npos;
             title = collection.find("@T ", title + 1)) {
            const std::string expected = collection.substr(title, collection.find('\n', title) - title) + "\r\n";
            if (std::strncmp(PoemText, expected.c_str(), expected.size()) == 0)
                return long(title);
        }
        // -2 is kept apart from -1 so that showing nothing is not mistaken for "not found".
        ADD_FAILURE() << "no poem shown";
        return -2;
    }
};

TEST_F(SearchTest, FoldsTheFileAndTheTypedString)
{
    struct Case {
        const char* typed;
        long poem;
    };
    // Folding treats lower and upper case alike and also '`' like '@', as "`t four" finding "@T
    // Four" shows. '*' matches the line feed, as "gate,*and" across "gate,\nand" shows. "aab" is
    // not found although "aaab" holds it.
    const Case cases[] = {
        {"rose", StartOf("One")},
        {"Rose", StartOf("One")},
        {"ROSE", StartOf("One")},
        {"rOsE", StartOf("One")},
        {"In the night", StartOf("Two")},
        {"IN THE NIGHT", StartOf("Two")},
        {"shouting rose", StartOf("Three")},
        {"Shouting Rose", StartOf("Three")},
        {"aab", -1},
        {"AAB", -1},
        {"aaab", StartOf("Two")},
        {"word*word", StartOf("Three")},
        {"WORD*WORD", StartOf("Three")},
        {"`t four", StartOf("Four")},
        {"@T Four", StartOf("Four")},
        {"gate,*and", StartOf("One")},
        {"last rose*", StartOf("Four")},
        {"nowhere", -1},
        {"Nowhere", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Find(c.typed), c.poem);
        // The search keeps the string as it was typed, not folded.
        EXPECT_EQ(SearchString, c.typed);
    }
}

class Latin1SearchTest : public SearchTest {
protected:
    std::string Collection() const override { return LATIN1_COLLECTION; }
};

TEST_F(Latin1SearchTest, TheTypedTextIsSearchedAsLatin1InEveryLocale)
{
    struct Case {
        const char* typed; // UTF-8
        long poem;
    };
    // Offset of the poem holding "M\xE4dchen" and "Schlo\xDF".
    const long second = StartOf("Zweites", LATIN1_COLLECTION);
    // Typed UTF-8 is turned into Latin-1 before the scan, so "schloß" meets the byte \xDF and
    // "MÄDCHEN" folds onto "M\xE4dchen". An unaccented "madchen" does not match.
    const Case cases[] = {
        {"schlo", second},
        {"mädchen", second},
        {"Mädchen", second},
        {"MÄDCHEN", second},
        {"schloß", second},
        {"SCHLOß", second},
        {"Das Mädchen im Schloß", second},
        {"madchen", -1},
        // A collection saved as UTF-8 is read as Latin-1, two characters for each such letter.
        {"fräulein", -1},
        {"FrÃ¤ulein", StartOf("Drittes", LATIN1_COLLECTION)},
        // Letters beyond Latin-1 cannot stand in the collection.
        {"Mädchen im Schloß€", -1},
        {"€", -1},
        {"m€dchen", -1},
    };
    // Running every case under both locales shows the conversion of the typed text does not depend
    // on the C library's locale.
    for (const char* locale : {"C", "C.UTF-8"}) {
        LocaleChange changed(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.typed);
            EXPECT_EQ(Find(c.typed), c.poem);
            // SearchString holds the wide text decoded from UTF-8, including letters such as €
            // that the scan cannot use.
            EXPECT_EQ(SearchString, wxString::FromUTF8(c.typed));
        }
    }
}

// A text that cannot be in the collection is a text that is not there: the same notice, and the
// same place for the next search to start from.
TEST_F(SearchTest, ATextBeyondLatin1LeavesTheSearchAsAMissingWordDoes)
{
    // "ro€e" shows that a text only partly beyond Latin-1 also counts as missing.
    for (const char* missing : {"nowhere", "€", "ro€e"}) {
        SCOPED_TRACE(missing);
        // Each missing text starts from a fresh search, not from where the last loop left off.
        ResetSearch();
        EXPECT_EQ(Find(missing), -1);
        // A miss resets the remembered place to its "nothing found" values: position -1 and poem
        // start 0.
        EXPECT_EQ(LastMatchPosition, -1);
        EXPECT_EQ(LastMatchPoemStart, 0);
        EXPECT_EQ(Find("rose"), StartOf("One"));

        EXPECT_EQ(Find(nullptr, false), StartOf("Three"));
        EXPECT_EQ(Find(missing), -1);
        EXPECT_EQ(LastMatchPosition, -1);
        EXPECT_EQ(LastMatchPoemStart, 0);
        EXPECT_EQ(Find(nullptr, false), -1);
        EXPECT_EQ(PromptRecorder::asked.back().defaultValue, wxString::FromUTF8("rose"));
        // From the top again, but the first poem stays skipped.
        EXPECT_EQ(Find("rose"), StartOf("Three"));
        EXPECT_EQ(PromptRecorder::asked.back().defaultValue, wxString::FromUTF8(missing));
    }
}

TEST_F(SearchTest, NextMatchSkipsTheRestOfThePoemAndWraps)
{
    // A first search leaves ContinueSearch false; each "Next match" sets it and skips the rest of
    // the poem it hit, so the second "rose" in poem One is passed over.
    EXPECT_EQ(Find("rose"), StartOf("One"));
    EXPECT_FALSE(ContinueSearch);
    EXPECT_EQ(Find(nullptr, false), StartOf("Three"));
    EXPECT_TRUE(ContinueSearch);
    EXPECT_EQ(Find(nullptr, false), StartOf("Four"));
    // After poem Four nothing follows, so the search reports "not found" and resets its place.
    EXPECT_EQ(Find(nullptr, false), -1);
    EXPECT_EQ(LastMatchPoemStart, 0);
    EXPECT_EQ(LastMatchPosition, -1);
    // From the top again, but the first poem stays skipped.
    EXPECT_EQ(Find(nullptr, false), StartOf("Three"));
    // Only the first search prompted; "Next match" reuses the stored string.
    EXPECT_EQ(PromptRecorder::asked.size(), 1u);
}

TEST_F(SearchTest, ANewSearchAfterNextMatchStartsAfterTheLastHit)
{
    struct Step {
        const char* typed;
        long poem;
    };
    // Each sequence starts with a fresh search for "rose" and a "Next match" into poem Three.
    const std::vector<std::vector<Step>> sequences = {
        {{"aaab", -1}, {"last", StartOf("Four")}},
        {{"word", -1}, {"rose", StartOf("Three")}},
        {{"last", StartOf("Four")}, {"one", -1}},
    };
    for (const std::vector<Step>& steps : sequences) {
        // Clears the state left by the previous sequence.
        ResetSearch();
        EXPECT_EQ(Find("rose"), StartOf("One"));
        EXPECT_EQ(Find(nullptr, false), StartOf("Three"));
        for (const Step& step : steps)
            EXPECT_EQ(Find(step.typed), step.poem) << step.typed;
    }
}

TEST_F(SearchTest, AFreshSearchScansFromTheTop)
{
    // Unlike a search after "Next match", each plain search here finds a poem that lies before the
    // last hit.
    EXPECT_EQ(Find("four"), StartOf("Four"));
    EXPECT_EQ(Find("one"), StartOf("One"));
    EXPECT_EQ(Find("two"), StartOf("Two"));
}

TEST_F(SearchTest, AHitInThePoemOnShowReloadsItFromItsFirstPage)
{
    // Pretends a later page of poem One is on show, with more pages after it.
    PageNumber = 2;
    HasNextPage = true;
    EXPECT_EQ(Find("gate"), StartOf("One"));
    EXPECT_EQ(PageNumber, 0);
    EXPECT_FALSE(HasNextPage);
    // Reloading sizes the client area to the page plus its border.
    EXPECT_EQ(TheFrame->GetClientSize(), wxSize(PageWidth + PAGE_BORDER, PageHeight + PAGE_BORDER));
}

TEST_F(SearchTest, ThePromptAsksWithTheLastStringAndCancelSearchesNothing)
{
    EXPECT_EQ(Find("rose"), StartOf("One"));
    ASSERT_EQ(PromptRecorder::asked.size(), 1u);
    EXPECT_EQ(PromptRecorder::asked[0].message, "Enter search string");
    EXPECT_EQ(PromptRecorder::asked[0].caption, "Search");
    // The first prompt offers an empty default; later prompts offer the previous string.
    EXPECT_EQ(PromptRecorder::asked[0].defaultValue, "");
    EXPECT_EQ(Find("three"), StartOf("Three"));
    ASSERT_EQ(PromptRecorder::asked.size(), 2u);
    EXPECT_EQ(PromptRecorder::asked[1].defaultValue, "rose");
    // The last text comes back as it was typed, also where the collection cannot hold it.
    for (const char* typed : {"Mädchen", "ro€e", "Rose"}) {
        Find(typed);
        Find("three");
        EXPECT_EQ(PromptRecorder::asked.back().defaultValue, wxString::FromUTF8(typed));
    }
}

// The empty second answer cancels the prompt: no search runs, no message is shown, and the earlier
// "rose" stays in place, so "Next match" goes on from poem One to poem Three.
TEST_F(SearchTest, CancelKeepsTheStringForNextMatch)
{
    MessageRecorder::Reset();
    PromptRecorder::answers = {"rose", ""};
    Search(TheFrame, true);
    Search(TheFrame, true);
    EXPECT_FALSE(SearchAccepted);
    EXPECT_EQ(SearchString, "rose");
    ASSERT_EQ(PromptRecorder::asked.size(), 2u);
    EXPECT_EQ(PromptRecorder::asked[1].defaultValue, "rose");
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(Find(nullptr, false), StartOf("Three"));
}

TEST_F(SearchTest, NextMatchWithoutAStringAsks)
{
    // With ask false but no stored string, the prompt is still asked once.
    EXPECT_EQ(Find("two", false), StartOf("Two"));
    EXPECT_EQ(PromptRecorder::asked.size(), 1u);
    EXPECT_FALSE(ContinueSearch);
    // "two" occurs only in poem Two's title, so going on finds nothing, and no new prompt is
    // shown.
    EXPECT_EQ(Find(nullptr, false), -1);
    EXPECT_EQ(PromptRecorder::asked.size(), 1u);
    EXPECT_TRUE(ContinueSearch);
}

TEST_F(SearchTest, AMissingCollectionEndsTheSearchAfterItsMessage)
{
    // Points at a stem with no .dat file, so the search must stop at the error box.
    DataStem = m_directory.Path("gone");
    PromptRecorder::answers = {"rose"};
    std::strcpy(PoemText, "kept");
    Search(TheFrame, true);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Poetry data file " + DataStem + ".dat not found\n");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Lorvanic Error");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxICON_EXCLAMATION);
    // The failed search leaves the shown text as it was.
    EXPECT_STREQ(PoemText, "kept");
}

TEST_F(SearchTest, TheKeysSearchAndGoOn)
{
    PromptRecorder::answers = {"rose"};
    // 'S' and 's' both prompt, and 'n' and 'N' both go on without prompting, as the count of two
    // prompts at the end shows.
    Key('S');
    EXPECT_EQ(std::strncmp(PoemText, "@T One", 6), 0);
    Key('n');
    EXPECT_EQ(std::strncmp(PoemText, "@T Three", 8), 0);
    Key('N');
    EXPECT_EQ(std::strncmp(PoemText, "@T Four", 7), 0);
    PromptRecorder::answers = {"two"};
    Key('s');
    EXPECT_EQ(PromptRecorder::asked.size(), 2u);
    EXPECT_EQ(SearchString, "two");
}

TEST_F(SearchTest, TheMenuSearchesAndGoesOn)
{
    PromptRecorder::answers = {"rose"};
    Command(ID_POEM_SEARCH);
    EXPECT_EQ(std::strncmp(PoemText, "@T One", 6), 0);
    Command(ID_POEM_NEXT_MATCH);
    EXPECT_EQ(std::strncmp(PoemText, "@T Three", 8), 0);
}

// The scan reads the file in blocks: matches and separators that straddle the edge of one.
TEST_F(PoemTest, SearchFileReadsAcrossTheEdgeOfABlock)
{
    // LastMatchPosition is one past the first byte of the match; in "match across the edge" the
    // 'r' sits at block - 2 and the expected position is block - 1. The poem offset is where the
    // text after a "#\n" separator begins, or 0 for the first poem. \x03 folds like '#', so it
    // also ends a poem. The byte after a separator is skipped, so "#rose" has no hit.
    const long block = long(FILE_BLOCK_SIZE);
    auto filler = [](long count) { return std::string(size_t(count), '.'); };
    struct Case {
        const char* name;
        std::string collection;
        const char* typed;
        long poem;
        long position;
    };
    const Case cases[] = {
        {"match across the edge", filler(block - 2) + "rose", "rose", 0, block - 1},
        {"match starting after the edge", filler(block - 1) + "xROSE", "rose", 0, block + 1},
        {"partial match broken at the edge", filler(block - 3) + "rosxrose", "rose", 0, block + 2},
        {"separator across the edge", filler(block - 1) + "#\nrose", "rose", block + 1, block + 2},
        {"folded separator across the edge", filler(block - 1) + "\x03\nrose", "rose", block + 1, block + 2},
        {"byte after a separator is never compared", filler(block - 1) + "#rose", "rose", -1, -1},
        {"typed letter beyond ASCII", filler(block - 1) + "\xc9T", "ét", 0, block},
        {"typed capital beyond ASCII", filler(block) + "x\xe9t", "ÉT", 0, block + 2},
        {"typed letter beyond Latin-1", filler(block - 1) + "rose\x80 rose\xac rose", "rose€", -1, -1},
        {"no match", filler(2 * block), "rose", -1, -1},
    };
    // Aims the search at the stem whose .dat file each case writes.
    DataStem = m_stem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_directory.Write("poems.dat", c.collection);
        // Each case scans its file from the start.
        ResetSearch();
        // Set directly, bypassing the prompt; SearchFile converts it as the prompt path does.
        SearchString = wxString::FromUTF8(c.typed);
        EXPECT_EQ(SearchFile(), c.poem);
        EXPECT_EQ(LastMatchPosition, c.position);
    }
}

} // namespace
