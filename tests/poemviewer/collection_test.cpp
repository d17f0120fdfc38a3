// The collection file, its index file and loading one poem, without any window.
#include "collection.h"
#include "messagerecorder.h"
#include "page.h"
#include "random.h"
#include "viewerfixture.h"

#include <wx/defs.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

class CollectionTest : public PoemTest {
protected:
    // Points both stems at the fixture's own files, so CheckIndex reads and writes the stem plus
    // ".idx" and ".dat", which the messages below name as m_stem + ".idx" and m_stem + ".dat".
    void SetUp() override
    {
        PoemTest::SetUp();
        IndexStem = m_stem;
        DataStem = m_stem;
    }

    void WriteCollection(const std::string& content) { m_directory.Write("poems.dat", content); }
    void WriteIndex(const std::string& content) { m_directory.Write("poems.idx", content); }
    std::string IndexFile() const { return m_directory.Read("poems.idx"); }

    // Checks the i-th recorded box: its text after UTF-8 conversion, its caption, an OK button
    // with the given icon, and no parent window. It fails rather than reading past the boxes
    // shown.
    void ExpectMessage(size_t i, const std::string& text, const char* caption, long icon)
    {
        ASSERT_LT(i, MessageRecorder::shown.size());
        const ShownMessage& box = MessageRecorder::shown[i];
        EXPECT_EQ(box.text, wxString::FromUTF8(text));
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.style, wxOK | icon);
        EXPECT_EQ(box.parent, nullptr);
    }
};

std::string Repeat(char c, size_t count)
{
    return std::string(count, c);
}

TEST_F(CollectionTest, CompileIndexWritesEveryPoemStart)
{
    struct Case {
        const char* name;
        std::string collection;
        const char* index;
    };
    // An index is the count, an empty line, then one offset per line. The first poem always starts
    // at 0, even in an empty file. Each later poem starts two bytes past its '#', so the byte
    // after it is skipped whatever it is: in "ab#cd\n" that is 'c', giving 4. Near the end of the
    // file the offset stops at the file's length, as with "a#" giving 2. For the three poems, 118
    // + 2 = 120 and 120 + 223 + 2 = 345.
    const Case cases[] = {
        {"no separator", "one line\nanother\n", "1\n\n0\n"},
        {"empty file", "", "1\n\n0\n"},
        {"ends with a separator line", "a\n#\n", "2\n\n0\n4\n"},
        {"ends with a bare separator", "a#", "2\n\n0\n2\n"},
        {"separator mid-line", "ab#cd\nef\n", "2\n\n0\n4\n"},
        {"three poems", Repeat('a', 118) + "#\n" + Repeat('b', 223) + "#\nlast\n", "3\n\n0\n120\n345\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder::Reset();
        WriteCollection(c.collection);
        EXPECT_TRUE(CompileIndex());
        EXPECT_EQ(IndexFile(), c.index);
        ASSERT_EQ(MessageRecorder::shown.size(), 1u);
        ExpectMessage(0, INDEX_COMPILED_TEXT, NOTICE_CAPTION, wxICON_INFORMATION);
    }
}

TEST_F(CollectionTest, CompileIndexKeepsTheFirst600Poems)
{
    std::string collection;
    // 700 lines of "#\n" have a '#' at every even offset, so poem k starts at 2k. Only the first
    // POEM_INDEX_SIZE (600) are kept, both when compiling and when loading the index again.
    for (int i = 0; i < 700; ++i)
        collection += "#\n";
    WriteCollection(collection);
    EXPECT_TRUE(CompileIndex());
    EXPECT_EQ(PoemCount, POEM_INDEX_SIZE);
    EXPECT_EQ(PoemIndex[599], 2 * 599);
    EXPECT_EQ(IndexFile().substr(0, 5), "600\n\n");
    EXPECT_TRUE(LoadIndex(m_stem));
    EXPECT_EQ(PoemCount, POEM_INDEX_SIZE);
    EXPECT_EQ(PoemIndex[599], 2 * 599);
}

TEST_F(CollectionTest, CompileIndexFindsSeparatorsAtTheEdgeOfARead)
{
    const size_t block = FILE_BLOCK_SIZE;
    struct Case {
        const char* name;
        std::string collection;
        long entry;
    };
    // Each case puts the '#' beside the edge of the first FILE_BLOCK_SIZE read. The "two past the
    // '#'" rule must carry across reads. A '#' that falls inside those two bytes starts no poem.
    // For example, block - 1 'a's then "##c" puts the first '#' at block - 1, so the poem starts
    // at block + 1 and the second '#' is skipped.
    const Case cases[] = {
        {"separator line across the edge", Repeat('a', block - 1) + "#\nz", long(block) + 1},
        {"separator as the last byte of the file", Repeat('a', block - 1) + "#", long(block)},
        {"second '#' of a pair across the edge", Repeat('a', block - 2) + "##b\n", long(block)},
        {"'#' after the edge eaten by the one before", Repeat('a', block - 1) + "##c", long(block) + 1},
        {"separator opening the next read", Repeat('a', block) + "#\nz", long(block) + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCollection(c.collection);
        EXPECT_TRUE(CompileIndex());
        EXPECT_EQ(IndexFile(), "2\n\n0\n" + std::to_string(c.entry) + "\n");
    }
}

TEST_F(CollectionTest, CheckIndexBuildsAMissingOrEmptyIndex)
{
    // A null entry means no index file. The other writes an index whose count is zero, which is
    // rebuilt just as a missing one is.
    const char* const indexes[] = {nullptr, "0\n\n"};
    for (const char* index : indexes) {
        SCOPED_TRACE(index ? index : "missing");
        MessageRecorder::Reset();
        std::filesystem::remove(m_directory.Path("poems.idx"));
        if (index)
            WriteIndex(index);
        WriteCollection("first\n#\nsecond\n");
        CheckIndex();
        EXPECT_TRUE(IndexUsable);
        ASSERT_EQ(MessageRecorder::shown.size(), 2u);
        ExpectMessage(0, INDEX_NOT_FOUND_TEXT, NOTICE_CAPTION, wxICON_EXCLAMATION);
        ExpectMessage(1, INDEX_COMPILED_TEXT, NOTICE_CAPTION, wxICON_INFORMATION);
        // "first\n#\n" puts the '#' at 6, so the second poem starts at 8.
        EXPECT_EQ(IndexFile(), "2\n\n0\n8\n");
    }
}

TEST_F(CollectionTest, CheckIndexReadsAnExistingIndexSilently)
{
    WriteCollection("anything\n");
    // The numbers are separated only by spaces, and they are still read; the file is neither
    // rewritten nor announced.
    WriteIndex("3 0 12 40");
    CheckIndex();
    EXPECT_TRUE(IndexUsable);
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(PoemCount, 3);
    EXPECT_EQ(PoemIndex[2], 40);
    EXPECT_EQ(IndexFile(), "3 0 12 40");
}

TEST_F(CollectionTest, AnIndexThatCannotBeWrittenLeavesNoUsableIndex)
{
    WriteCollection("first\n#\nsecond\n");
    // A directory under the index's name makes the write fail. The compiled offsets stay in memory
    // even though IndexUsable ends false.
    std::filesystem::create_directory(m_directory.Path("poems.idx"));
    CheckIndex();
    EXPECT_FALSE(IndexUsable);
    ASSERT_EQ(MessageRecorder::shown.size(), 2u);
    ExpectMessage(0, INDEX_NOT_FOUND_TEXT, NOTICE_CAPTION, wxICON_EXCLAMATION);
    ExpectMessage(1, "Poetry index file " + m_stem + ".idx cannot be created\n", ERROR_CAPTION, wxICON_EXCLAMATION);
    EXPECT_EQ(PoemCount, 2);
    EXPECT_EQ(PoemIndex[1], 8);
}

TEST_F(CollectionTest, AMissingCollectionLeavesNoUsableIndex)
{
    CheckIndex();
    EXPECT_FALSE(IndexUsable);
    ASSERT_EQ(MessageRecorder::shown.size(), 2u);
    ExpectMessage(0, INDEX_NOT_FOUND_TEXT, NOTICE_CAPTION, wxICON_EXCLAMATION);
    ExpectMessage(1, "Poetry data file " + m_stem + ".dat not found\n", ERROR_CAPTION, wxICON_EXCLAMATION);
    EXPECT_FALSE(m_directory.Exists("poems.idx"));
}

TEST_F(CollectionTest, DamagedIndexFilesStayInsideTheIndexAndTheText)
{
    // Poems start at 0 ("one") and 6 ("two").
    WriteCollection("one\n#\ntwo\n");
    struct Case {
        const char* name;
        std::string index;
        int count;
        std::vector<const char*> texts;
    };
    std::string tooMany = "700\n\n";
    for (int i = 0; i < 700; ++i)
        tooMany += i % 2 ? "6\n" : "0\n";
    // Where an entry is missing or not a number, the later poems load from the last offset read:
    // "3\n\n6\n" gives "two" three times. Offsets that are negative, past the end, or too large
    // for any file load empty text, with no box and a true result.
    const Case cases[] = {
        {"count above 600", tooMany, POEM_INDEX_SIZE, {"one\r\n", "two\r\n"}},
        {"entries missing", "3\n\n6\n", 3, {"two\r\n", "two\r\n", "two\r\n"}},
        {"entry not a number", "3\n\n0\nsix\n6\n", 3, {"one\r\n", "one\r\n", "one\r\n"}},
        {"no entry at all", "2\n\n", 2, {"", ""}},
        {"negative offset", "2\n\n0\n-6\n", 2, {"one\r\n", ""}},
        {"offset beyond the end", "2\n\n6\n99999\n", 2, {"two\r\n", ""}},
        {"offset beyond any file", "2\n\n6\n99999999999999999999\n", 2, {"two\r\n", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIndex(c.index);
        // Cleared so that each case's count can only come from its own index file.
        PoemCount = 0;
        ASSERT_TRUE(LoadIndex(m_stem));
        EXPECT_EQ(PoemCount, c.count);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            std::strcpy(PoemText, "old");
            // Position -1 tells LoadPoem to start at PoemIndex[CurrentPoem].
            CurrentPoem = static_cast<int>(i);
            EXPECT_TRUE(LoadPoem(m_stem, -1));
            EXPECT_STREQ(PoemText, c.texts[i]) << "entry " << i;
        }
    }
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(CollectionTest, ANegativeCountIsKeptAndNoPoemCanBePicked)
{
    WriteCollection("one\n");
    // A negative count passes CheckIndex without a box. The failure only shows when
    // PickRandomIndex finds no poem to return.
    WriteIndex("-3\n\n0\n");
    CheckIndex();
    EXPECT_TRUE(IndexUsable);
    EXPECT_EQ(PoemCount, -3);
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(PickRandomIndex(), -1);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    ExpectMessage(0, NO_SUCH_POEM_TEXT, ERROR_CAPTION, wxICON_EXCLAMATION);
}

TEST_F(CollectionTest, AnIndexWithoutACountKeepsTheCountBefore)
{
    // With no number to read, LoadIndex still succeeds and PoemCount keeps its old value. Only a
    // file that cannot be opened makes it return false.
    WriteIndex("none\n");
    PoemCount = 0;
    EXPECT_TRUE(LoadIndex(m_stem));
    EXPECT_EQ(PoemCount, 0);
    EXPECT_FALSE(LoadIndex(m_directory.Path("absent")));
}

TEST_F(CollectionTest, PickRandomIndexTakesOneDrawModuloTheCount)
{
    PoemCount = 7;
    // Reseeding replays the same draws, so each PickRandomIndex call must use exactly one
    // PoemRandom value, reduced modulo PoemCount.
    std::srand(42);
    int expected[5];
    for (int& pick : expected)
        pick = PoemRandom() % 7;
    std::srand(42);
    for (int pick : expected)
        EXPECT_EQ(PickRandomIndex(), pick);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(CollectionTest, LoadPoemStoresLineFeedsAsCarriageReturnLineFeed)
{
    WriteCollection("@T Title\nab\n\ncd\n#\nxy\n");
    // "@T Title\nab\n\ncd\n#\n" is 18 bytes, so the second poem begins at 18.
    PoemIndex[1] = 18;
    struct Case {
        long position;
        int current;
        const char* text;
    };
    // Text stops before the '#', and every line feed becomes "\r\n". An offset inside a line
    // starts the text there, so 3 skips "@T ". Every load also resets PageNumber to 0 and clears
    // HasNextPage.
    const Case cases[] = {
        {0, -1, "@T Title\r\nab\r\n\r\ncd\r\n"},
        {-1, 1, "xy\r\n"},
        {18, -1, "xy\r\n"},
        {3, -1, "Title\r\nab\r\n\r\ncd\r\n"},
    };
    for (const Case& c : cases) {
        PageNumber = 3;
        HasNextPage = true;
        CurrentPoem = c.current;
        EXPECT_TRUE(LoadPoem(m_stem, c.position));
        EXPECT_STREQ(PoemText, c.text);
        EXPECT_EQ(PageNumber, 0);
        EXPECT_FALSE(HasNextPage);
    }
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(CollectionTest, LoadPoemHoldsAtMost9998Bytes)
{
    struct Case {
        const char* name;
        std::string poem;
        bool loads;
    };
    // Every line feed counts twice.
    const Case cases[] = {
        {"9998 bytes", Repeat('a', 9996) + "\n", true},
        {"9998 bytes without a line end", Repeat('a', 9998), true},
        {"9999 bytes", Repeat('a', 9997) + "\n", false},
        {"9999 bytes without a line end", Repeat('a', 9999), false},
        {"limit on the line feed", Repeat('a', 9998) + "\n", false},
        {"limit between carriage return and line feed", Repeat('a', 9999) + "\n", false},
        {"far too long", Repeat('a', 30000), false},
    };
    // Each size is tried both before a separator and at the very end of the file.
    const char* const endings[] = {"#\nnext\n", ""};
    for (const Case& c : cases) {
        for (const char* ending : endings) {
            SCOPED_TRACE(std::string(c.name) + (*ending ? " before a separator" : " at the end of the file"));
            MessageRecorder::Reset();
            WriteCollection(c.poem + ending);
            PageNumber = 2;
            EXPECT_EQ(LoadPoem(m_stem, 0), c.loads);
            EXPECT_EQ(PageNumber, 0);
            size_t length = strnlen(PoemText, POEM_TEXT_SIZE);
            ASSERT_LT(length, size_t(POEM_TEXT_SIZE));
            if (c.loads) {
                EXPECT_EQ(length, 9998u);
                EXPECT_TRUE(MessageRecorder::shown.empty());
            } else {
                ASSERT_EQ(MessageRecorder::shown.size(), 1u);
                ExpectMessage(0, BUFFER_EXCEEDED_TEXT, ERROR_CAPTION, wxICON_EXCLAMATION);
            }
        }
    }
}

TEST_F(CollectionTest, AFailedOpenKeepsTheTextAndGoesBackToTheFirstPage)
{
    // A data file that cannot be opened leaves the previous text alone but still returns to page
    // 0. Its box reads "Data file ... not found.", which is worded differently from the box
    // CheckIndex shows.
    std::strcpy(PoemText, "kept\r\n");
    PageNumber = 4;
    HasNextPage = true;
    EXPECT_FALSE(LoadPoem(m_stem, 0));
    EXPECT_STREQ(PoemText, "kept\r\n");
    EXPECT_EQ(PageNumber, 0);
    EXPECT_FALSE(HasNextPage);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    ExpectMessage(0, "Data file " + m_stem + ".dat not found.", ERROR_CAPTION, wxICON_EXCLAMATION);
}

TEST_F(CollectionTest, APoemTextStartsEmpty)
{
    // Checked before any load, so it shows what PoemText holds when a test begins.
    EXPECT_STREQ(PoemText, "");
}

TEST_F(CollectionTest, LongStemsWorkOrFailWithTheirWholeName)
{
    // Many short directories: a 300-byte stem that the system accepts.
    std::string directory = m_directory.Path("");
    // Appends short "folder/" parts until the path reaches 290 bytes, then pads the file name with
    // 'p' to make a 300-byte stem. No single name in it is long.
    while (directory.size() < 290)
        directory += "folder/";
    std::filesystem::create_directories(directory);
    std::string stem = directory + Repeat('p', 300 - directory.size());
    ASSERT_EQ(stem.size(), 300u);
    std::ofstream(stem + ".dat") << "one\n#\ntwo\n";
    IndexStem = DataStem = stem;
    CheckIndex();
    EXPECT_TRUE(IndexUsable);
    EXPECT_TRUE(std::filesystem::exists(stem + ".idx"));
    CurrentPoem = 1;
    EXPECT_TRUE(LoadPoem(stem, -1));
    EXPECT_STREQ(PoemText, "two\r\n");

    // One name of 300 bytes is longer than the system allows.
    MessageRecorder::Reset();
    // A single 300-byte name: CheckIndex shows its notice and the missing-data box. LoadPoem then
    // adds a third box, and both boxes carry the full 300-byte stem.
    IndexStem = DataStem = m_directory.Path(Repeat('q', 300));
    CheckIndex();
    EXPECT_FALSE(IndexUsable);
    ASSERT_EQ(MessageRecorder::shown.size(), 2u);
    ExpectMessage(1, "Poetry data file " + DataStem + ".dat not found\n", ERROR_CAPTION, wxICON_EXCLAMATION);
    EXPECT_FALSE(LoadPoem(DataStem, 0));
    ExpectMessage(2, "Data file " + DataStem + ".dat not found.", ERROR_CAPTION, wxICON_EXCLAMATION);
}

} // namespace
