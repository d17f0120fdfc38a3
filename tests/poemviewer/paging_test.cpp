// Moving through a poem's pages, to a new poem after the last, and keeping the page on a new size.
#include "collection.h"
#include "page.h"
#include "poemapp.h"
#include "poemframe.h"
#include "random.h"
#include "viewerfixture.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>

namespace {

using PagingTest = ViewerTest;

// Three pages split by the two @P markers; only the first has a title, so the second and third
// pages continue it.
const char* const THREE_PAGES = "@T Long\none\n@P\ntwo\n@P\nthree\n";

TEST_F(PagingTest, NextAndPreviousPageWalkThroughThePoem)
{
    Start(THREE_PAGES);
    const char* const pages[] = {"@T Long", "two", "three"};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(PageNumber, page);
        // PageStarts[page] is the offset in PoemText where that page begins, so only the page's
        // first characters are compared; the loaded text ends its lines with "\r\n", which a full
        // comparison would have to include.
        EXPECT_EQ(std::strncmp(PoemText + PageStarts[page], pages[page], std::strlen(pages[page])), 0);
        EXPECT_EQ(HasNextPage, page < 2);
        if (page < 2)
            Command(ID_POEM_NEXT);
    }
    Command(ID_POEM_PREVIOUS);
    EXPECT_EQ(PageNumber, 1);
    // Stepping back to page 1 builds its carried title again from page 0's title plus " (cont'd)";
    // the carriage return that loading put after "Long" stays inside it.
    EXPECT_EQ(TitleBuffer, "Long\r (cont'd)");
    Command(ID_POEM_PREVIOUS);
    EXPECT_EQ(PageNumber, 0);
}

TEST_F(PagingTest, PreviousPageOnTheFirstPageDoesNothing)
{
    Start(THREE_PAGES);
    // An unchanged LayoutCount shows the command returned without laying out the page again.
    const int layouts = LayoutCount;
    Command(ID_POEM_PREVIOUS);
    EXPECT_EQ(PageNumber, 0);
    EXPECT_EQ(LayoutCount, layouts);
}

TEST_F(PagingTest, AfterTheLastPageComesARandomPoem)
{
    Start("first\n#\nsecond\n#\nthird\n");
    // Pretending the page is the last one makes NEXT leave the poem. Seeding the generator with 7
    // twice lets the test draw the same first number the command is expected to draw, so pick is
    // the poem it should land on.
    HasNextPage = false;
    std::srand(7);
    const int pick = PoemRandom() % 3;
    std::srand(7);
    Command(ID_POEM_NEXT);
    EXPECT_EQ(CurrentPoem, pick);
    EXPECT_EQ(PageNumber, 0);
    const char* const texts[] = {"first\r\n", "second\r\n", "third\r\n"};
    EXPECT_STREQ(PoemText, texts[pick]);
}

TEST_F(PagingTest, WithoutAUsableIndexTheSamePageIsLaidOutAgain)
{
    Start(THREE_PAGES);
    // Without a usable index there is no other poem to move to. After the last page, NEXT goes
    // back to page 0 of the same text and lays it out exactly once.
    IndexUsable = false;
    Command(ID_POEM_NEXT);
    Command(ID_POEM_NEXT);
    const int layouts = LayoutCount;
    Command(ID_POEM_NEXT);
    EXPECT_EQ(PageNumber, 0);
    EXPECT_EQ(std::strncmp(PoemText, "@T Long", 7), 0);
    EXPECT_EQ(LayoutCount, layouts + 1);
}

TEST_F(PagingTest, TextSizeCommandsKeepThePage)
{
    Start(THREE_PAGES);
    Command(ID_POEM_NEXT);
    const wxSize size = TheFrame->GetClientSize();
    // Bigger text widens the client area, but the reader stays on page 1; two SMALLER steps take
    // it below the starting width and still keep page 1.
    Command(ID_POEM_BIGGER);
    EXPECT_EQ(PageNumber, 1);
    EXPECT_GT(TheFrame->GetClientSize().GetWidth(), size.GetWidth());
    Command(ID_POEM_SMALLER);
    Command(ID_POEM_SMALLER);
    EXPECT_EQ(PageNumber, 1);
    EXPECT_LT(TheFrame->GetClientSize().GetWidth(), size.GetWidth());
}

TEST_F(PagingTest, EveryPageBreakIsFollowedToTheLastPage)
{
    // 35 breaks make 36 pages, numbered 0 to 35; the last one starts at "the end".
    const int breaks = 35;
    std::string poem;
    for (int page = 0; page < breaks; ++page)
        poem += "page " + std::to_string(page) + "\n@P\n";
    Start(poem + "the end\n#\nanother\n");
    CurrentPoem = 0;
    // Poem 0 is loaded and laid out afresh, so the walk starts at its first page whatever Start
    // left behind.
    LoadPoem(DataStem, -1);
    LayoutPage(TheFrame);
    for (int page = 1; page <= breaks; ++page) {
        Command(ID_POEM_NEXT);
        ASSERT_EQ(PageNumber, page);
    }
    EXPECT_EQ(std::strncmp(PoemText + PageStarts[breaks], "the end", 7), 0);
    EXPECT_FALSE(HasNextPage);
    Command(ID_POEM_NEXT);
    EXPECT_EQ(PageNumber, 0);
}

// A page without a title of its own shows the one it continues, whichever page was seen last.
TEST_F(PagingTest, APageLooksTheSameWhenSeenAgain)
{
    Start("@T First\none\n@P\ntwo\n@P\n@T Second\nthree\n");
    Command(ID_POEM_NEXT);
    const wxImage first = PageBitmap->ConvertToImage();
    Command(ID_POEM_NEXT);
    Command(ID_POEM_PREVIOUS);
    ASSERT_EQ(PageNumber, 1);
    const wxImage again = PageBitmap->ConvertToImage();
    ASSERT_EQ(again.GetSize(), first.GetSize());
    // The images are compared byte by byte, at three bytes per pixel.
    EXPECT_EQ(std::memcmp(again.GetData(), first.GetData(), size_t(3) * first.GetWidth() * first.GetHeight()), 0);
    EXPECT_EQ(TitleBuffer, "First\r (cont'd)");
}

} // namespace
