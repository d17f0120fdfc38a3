// Poems taller or wider than the screen: paged through with the space bar, every line reaches the
// screen whole, at every text size and wherever the frame was dragged.
#include "collection.h"
#include "page.h"
#include "pagereader.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "settings.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/bitmap.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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
        wxRect frame;            // where the X server put the frame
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
    // work area, its bottom decoration included, in a window the X server made the page's size and
    // put where the page is seen.
    Page ShownPage()
    {
        const wxImage image = PageBitmap->ConvertToImage();
        const wxRect area = wxDisplay(TheFrame).GetClientArea();
        wxRect page;
        wxRect seen;
        wxImage shot;
        const bool shown = PumpUntil([&] {
            page = RealRect(TheFrame);
            seen = page.Intersect(area);
            if (seen.IsEmpty() || page.GetSize() != image.GetSize() || !area.Contains(page))
                return false;
            TheFrame->GetCanvas()->Update();
            shot = ScreenPart(seen);
            const wxImage part = image.GetSubImage(wxRect(seen.GetPosition() - page.GetPosition(), seen.GetSize()));
            return std::memcmp(shot.GetData(), part.GetData(), size_t(3) * seen.width * seen.height) == 0;
        });
        EXPECT_TRUE(shown) << "page " << PageNumber << ": the screen shows another picture";
        EXPECT_TRUE(area.Contains(page)) << "page " << PageNumber << " of " << page.width << " x " << page.height
                                           << " at " << page.x << "," << page.y << " is not all on the screen";
        EXPECT_EQ(page.GetSize(), image.GetSize()) << "page " << PageNumber;

        Page shownPage{PageNumber, image.GetSize(), {}, 0, page};
        if (shot.IsOk() && shot.GetSize() == seen.GetSize())
            shownPage.lines = Numbers(ReadCodedLines(shot, wxRect(page.GetPosition() - seen.GetPosition(), page.GetSize())));
        shownPage.look = std::hash<std::string>()(
            std::string(reinterpret_cast<const char*>(image.GetData()), size_t(3) * image.GetWidth() * image.GetHeight()));
        return shownPage;
    }

    // Drags the page with the left button by the pointer's travel, as a user does. Presses of the
    // simulated pointer at one spot come as double clicks, however far apart in time: each drag
    // takes the page at a spot of its own.
    void DragFrame(const wxPoint& travel)
    {
        wxUIActionSimulator mouse;
        PoemCanvas* canvas = TheFrame->GetCanvas();
        const wxPoint frame = RealRect(TheFrame).GetPosition();
        const wxPoint from = frame + wxPoint(40 + 20 * m_drags++, 40);
        mouse.MouseMove(from);
        EXPECT_TRUE(PumpUntil([&] { return wxGetMousePosition() == from; }));
        mouse.MouseDown();
        EXPECT_TRUE(PumpUntil([&] { return canvas->HasCapture(); }));
        mouse.MouseMove(from + travel);
        EXPECT_TRUE(PumpUntil([&] { return RealRect(TheFrame).GetPosition() == frame + travel; }))
            << "the frame follows the drag";
        mouse.MouseUp();
        EXPECT_TRUE(PumpUntil([&] { return !canvas->HasCapture(); }));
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

    int m_drags = 0;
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

// The user drags a page toward the edges of the screen: the next page stands whole on the screen,
// the frame moved up or left just as far as the page needs and kept where it may stay, and paging
// on shows every line.
TEST_F(TallPageTest, AfterADragTheNextPageMovesJustFarEnoughToStandWholeOnTheScreen)
{
    const int last = 200;
    Start("@T Tall\nshort\n@P\n" + std::string(60, 'W') + "\n" + CodedLines(1, last));
    const wxRect area = wxDisplay(TheFrame).GetClientArea();
    const struct {
        const char* name;
        wxPoint travel;
    } cases[] = {
        {"down", wxPoint(0, 400)},
        {"right", wxPoint(700, 0)},
        {"down and right", wxPoint(700, 400)},
        {"a little right, where the next page still fits", wxPoint(20, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TheFrame->Move(area.GetPosition());
        ASSERT_TRUE(PumpUntil([&] { return RealRect(TheFrame).GetPosition() == area.GetPosition(); }));
        const wxRect first = ShownPage().frame;
        ASSERT_LT(first.GetBottom() + c.travel.y, area.GetBottom()) << "the first page is short";
        DragFrame(c.travel);
        const wxPoint dragged = RealRect(TheFrame).GetPosition();
        Key(' ');
        const std::vector<Page> pages = PageThrough();
        ASSERT_GT(pages.size(), 2u);
        EXPECT_EQ(LinesAmiss(AllLines(pages), 1, last), "");
        const wxRect next = pages[0].frame;
        EXPECT_GT(next.height, first.height + c.travel.y) << "the second page is tall";
        EXPECT_TRUE(next.x == dragged.x || (next.x < dragged.x && next.GetRight() == area.GetRight()))
            << "x " << next.x << " after the drag to " << dragged.x;
        EXPECT_TRUE(next.y == dragged.y || (next.y < dragged.y && next.GetBottom() == area.GetBottom()))
            << "y " << next.y << " after the drag to " << dragged.y;
    }
}

// The settings may place the frame off the screen; it stays where they put it, page after page.
TEST_F(TallPageTest, AFrameThatTheSettingsPlaceOffTheScreenStaysThere)
{
    const std::string settings = std::string(SettingsFileName().fn_str());
    const wxRect area = wxDisplay().GetClientArea();
    const struct {
        const char* name;
        wxPoint place;
    } cases[] = {
        {"left of the screen", wxPoint(area.x - 40, area.y + 100)},
        {"above the screen", wxPoint(area.x + 100, area.y - 30)},
        {"right of the screen", wxPoint(area.GetRight() + 20, area.y + 100)},
        {"below the screen", wxPoint(area.x + 100, area.GetBottom() + 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(settings) << "[Lorvanic]\nX=" << c.place.x << "\nY=" << c.place.y << "\n";
        Restart("@T Tall\nshort\n@P\n" + CodedLines(1, 200));
        EXPECT_TRUE(PumpUntil([&] { return RealRect(TheFrame).GetPosition() == c.place; }));
        const wxSize small = RealSize(TheFrame);
        Key(' ');
        EXPECT_TRUE(PumpUntil([&] { return RealSize(TheFrame).GetHeight() > small.GetHeight(); }));
        EXPECT_EQ(RealRect(TheFrame).GetPosition(), c.place);
    }
    std::filesystem::remove(settings);
}

} // namespace
