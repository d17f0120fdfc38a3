// Poems taller or wider than the screen: paged through with the space bar, every line reaches the
// screen whole, at every text size.
#include "collection.h"
#include "page.h"
#include "pagereader.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/bitmap.h>
#include <wx/display.h>
#include <wx/image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A title of the most bytes the title buffer keeps, and wide in bold.
const std::string LONG_TITLE = "@T " + std::string(142, 'W') + "\n";

class TallPageTest : public ViewerTest {
protected:
    // What one page showed.
    struct Page {
        int number;
        wxSize image;
        std::vector<int> lines; // the coded lines read off the screen
        size_t look;             // the page image, in short
    };

    // Ends the running viewer and starts it on another collection.
    void Restart(const std::string& collection)
    {
        Stop();
        std::filesystem::remove(m_directory.Path("poems.idx"));
        Start(collection);
    }

    void SetPointSize(int size)
    {
        PointSize = size;
        CreateFonts();
        PageNumber = 0;
        LayoutPage(TheFrame);
    }

    // Reads the page off the screen once the screen shows it. The whole page must stand on the
    // screen, its bottom decoration included, in a window the X server made the page's size.
    Page ShownPage()
    {
        const wxImage image = PageBitmap->ConvertToImage();
        const wxRect screen = wxDisplay(TheFrame).GetGeometry();
        const wxRect page(TheFrame->GetCanvas()->GetScreenPosition(), image.GetSize());
        const wxRect seen = page.Intersect(screen);
        wxImage shot;
        const bool shown = PumpUntil([&] {
            if (seen.IsEmpty())
                return false;
            TheFrame->GetCanvas()->Update();
            shot = ScreenPart(seen);
            return RealSize(TheFrame) == image.GetSize() && std::memcmp(shot.GetData(), image.GetSubImage(wxRect(seen.GetPosition() - page.GetPosition(),
                                                                         seen.GetSize())).GetData(),
                               size_t(3) * seen.width * seen.height) == 0;
        });
        EXPECT_TRUE(shown) << "page " << PageNumber << ": the screen shows another picture";
        EXPECT_TRUE(screen.Contains(page)) << "page " << PageNumber << " of " << page.width << " x " << page.height
                                           << " at " << page.x << "," << page.y << " is not all on the screen";
        EXPECT_EQ(RealSize(TheFrame), image.GetSize()) << "page " << PageNumber;

        Page shownPage{PageNumber, image.GetSize(), {}, 0};
        if (shot.IsOk())
            shownPage.lines = Numbers(ReadCodedLines(shot, wxRect(page.GetPosition() - seen.GetPosition(), page.GetSize())));
        shownPage.look = std::hash<std::string>()(
            std::string(reinterpret_cast<const char*>(image.GetData()), size_t(3) * image.GetWidth() * image.GetHeight()));
        return shownPage;
    }

    // Every page of the one poem of the collection, from its first with the space bar, until the
    // poem begins again.
    std::vector<Page> PageThrough()
    {
        std::vector<Page> pages;
        do {
            pages.push_back(ShownPage());
            Key(' ');
        } while (PageNumber != 0 && pages.size() < 1000);
        return pages;
    }

    static std::vector<int> AllLines(const std::vector<Page>& pages)
    {
        std::vector<int> lines;
        for (const Page& page : pages)
            lines.insert(lines.end(), page.lines.begin(), page.lines.end());
        return lines;
    }
};

TEST_F(TallPageTest, EveryLineOfATallPoemReachesTheScreenAtEverySize)
{
    const int last = 350;
    Start("@T Tall\n" + CodedLines(1, last));
    for (int size : {DEFAULT_POINT_SIZE, LARGEST_POINT_SIZE}) {
        SCOPED_TRACE("size " + std::to_string(size));
        SetPointSize(size);
        const std::vector<Page> pages = PageThrough();
        EXPECT_EQ(LinesAmiss(AllLines(pages), 1, last), "");
        if (size == LARGEST_POINT_SIZE) {
            // More pages than the first thirty.
            EXPECT_GT(pages.size(), 30u);
        }
    }
}

TEST_F(TallPageTest, NewTitlesOnLaterPagesLoseNoLineAndEveryPageLooksTheSameWhenSeenAgain)
{
    Start(LONG_TITLE + "@P\n@T a\n" + CodedLines(1, 150) + "@P\n" + CodedLines(151, 200) + "@P\n@T b\n" +
          CodedLines(201, 330));
    for (int size : {DEFAULT_POINT_SIZE, LARGEST_POINT_SIZE}) {
        SCOPED_TRACE("size " + std::to_string(size));
        SetPointSize(size);
        std::vector<Page> pages = PageThrough();
        EXPECT_EQ(LinesAmiss(AllLines(pages), 1, 330), "");
        // On to the last page again, then back to the first: each page as it was.
        ASSERT_GT(pages.size(), 3u);
        while (PageNumber + 1 < int(pages.size()))
            Key(' ');
        while (PageNumber > 0) {
            Command(ID_POEM_PREVIOUS);
            const Page again = ShownPage();
            SCOPED_TRACE("page " + std::to_string(again.number));
            EXPECT_EQ(again.image, pages[again.number].image);
            EXPECT_EQ(again.lines, pages[again.number].lines);
            EXPECT_EQ(again.look, pages[again.number].look);
        }
    }
}

TEST_F(TallPageTest, APageThatIsFullBreaksAsAtAPageBreakLine)
{
    const int last = 200;
    Start("@T Tall\n" + CodedLines(1, last));
    const std::vector<Page> broken = PageThrough();
    ASSERT_GT(broken.size(), 1u);
    ASSERT_FALSE(broken[0].lines.empty());
    const int firstPageEnd = broken[0].lines.back();

    Restart("@T Tall\n" + CodedLines(1, firstPageEnd) + "@P\n" + CodedLines(firstPageEnd + 1, last));
    const std::vector<Page> marked = PageThrough();
    ASSERT_EQ(marked.size(), broken.size());
    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        EXPECT_EQ(broken[i].image, marked[i].image);
        EXPECT_EQ(broken[i].look, marked[i].look);
    }
}

// Lines wider than the screen are cut at its sides; the narrower lines of their pages stay on it.
TEST_F(TallPageTest, LinesWiderThanTheScreenHideNoNarrowerLine)
{
    const std::string tabs(150, '\t');
    const std::string letters(150, 'W');
    Start(LONG_TITLE + tabs + "\n" + CodedLines(1, 100) + letters + "\n" + CodedLines(101, 200) + tabs + "\n" +
          CodedLines(201, 300));
    for (int size : {DEFAULT_POINT_SIZE, LARGEST_POINT_SIZE}) {
        SCOPED_TRACE("size " + std::to_string(size));
        SetPointSize(size);
        EXPECT_EQ(LinesAmiss(AllLines(PageThrough()), 1, 300), "");
    }
}

} // namespace
