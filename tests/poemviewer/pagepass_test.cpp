// The measuring and the drawing pass over each page, as the viewer lays a page out: only the
// measuring pass decides where the page ends, and the image holds every line of it.
#include "collection.h"
#include "page.h"
#include "pagereader.h"
#include "poemapp.h"
#include "viewerfixture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The text as loading a poem leaves it: a carriage return before every line feed.
std::string Loaded(const std::string& text)
{
    std::string loaded;
    for (char byte : text) {
        if (byte == '\n')
            loaded += '\r';
        loaded += byte;
    }
    return loaded;
}

class PagePassTest : public DrawingTest {
protected:
    // Lays out every page of the text in turn as LayoutPage does, each on an image of its own
    // size, and reads the coded lines each image shows. Whatever differ(true) changes is seen by
    // the drawing pass alone. The drawing pass leaves the page's end and the title it hands on as
    // the measuring pass found them, and draws nothing below the last line of the last page.
    std::vector<std::vector<int>> DrawEveryPage(const std::string& text,
                                                const std::function<void(bool)>& differ = nullptr)
    {
        std::strcpy(PoemText, Loaded(text).c_str());
        std::vector<std::vector<int>> pages;
        PageNumber = 0;
        for (;;) {
            SCOPED_TRACE("page " + std::to_string(PageNumber));
            wxBitmap scratch(10, 10);
            wxMemoryDC measuring(scratch);
            ScanPage(measuring, false, PageWidth, PageHeight);
            const bool next = HasNextPage;
            const std::vector<int> starts = PageStarts;
            const std::string title = TitleBuffer;

            const wxSize size = PageImageSize(PageWidth, PageHeight);
            wxBitmap image(size);
            wxMemoryDC drawing(image);
            drawing.Clear();
            int width = size.GetWidth();
            int height = size.GetHeight();
            if (differ)
                differ(true);
            ScanPage(drawing, true, width, height);
            if (differ)
                differ(false);
            drawing.SelectObject(wxNullBitmap);
            EXPECT_EQ(HasNextPage, next);
            EXPECT_EQ(PageStarts, starts);
            EXPECT_EQ(TitleBuffer, title);
            const wxImage picture = image.ConvertToImage();
            const std::vector<ReadLine> lines = ReadCodedLines(picture, wxRect(size));
            if (!next && !lines.empty()) {
                EXPECT_FALSE(InkBetween(picture, lines.back().bottom + 1, size.GetHeight() - BEVEL_INSET - 2))
                    << "something is drawn below the last line of the last page";
            }
            pages.push_back(Numbers(lines));
            if (!next || pages.size() > 500)
                return pages;
            ++PageNumber;
        }
    }

    // Whether the rows top to bottom of the picture hold anything dark between the corner ornaments.
    static bool InkBetween(const wxImage& picture, int top, int bottom)
    {
        for (int y = std::max(top, 0); y <= bottom && y < picture.GetHeight(); ++y) {
            for (int x = CORNER_SIZE; x < picture.GetWidth() - CORNER_SIZE; ++x) {
                if (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 300)
                    return true;
            }
        }
        return false;
    }

    static std::vector<int> AllLines(const std::vector<std::vector<int>>& pages)
    {
        std::vector<int> lines;
        for (const std::vector<int>& page : pages)
            lines.insert(lines.end(), page.begin(), page.end());
        return lines;
    }
};

TEST_F(PagePassTest, BothPassesEndEveryPageAtTheSameLineAndItsImageHoldsItsLines)
{
    struct Case {
        const char* name;
        std::string text;
        int pointSize;
        int lines;
    };
    const Case cases[] = {
        // The long title tops page 1 while it is measured, its own short one when it is drawn: a
        // page full by its number of pixels holds many more lines of the narrower image.
        {"a long title, then a full page with a new title", "@T " + std::string(142, 'W') + "\n@P\n@T a\n" +
                                                                CodedLines(1, 300),
         LARGEST_POINT_SIZE, 300},
        // No title carries over to page 1, but page 1 has one of its own to show at its top.
        {"no title, then a page with a title", "x\n@P\n@T a\n" + CodedLines(1, 40), DEFAULT_POINT_SIZE, 40},
        {"a last line without a line feed, at the largest size", "@T a\n" + CodedLines(1, 3) + CodedLine(4),
         LARGEST_POINT_SIZE, 4},
        {"a hidden last line without a line feed", "@T a\n" + CodedLines(1, 4) + "@X", LARGEST_POINT_SIZE, 4},
        {"a title on every page", "@T a\n" + CodedLines(1, 20) + "@P\n@T b\n" + CodedLines(21, 40) + "@P\n" +
                                      CodedLines(41, 60),
         DEFAULT_POINT_SIZE, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSize = c.pointSize;
        CreateFonts();
        EXPECT_EQ(LinesAmiss(AllLines(DrawEveryPage(c.text)), 1, c.lines), "");
    }
}

// The drawing pass may find the room on the screen or the text sizes otherwise than the measuring
// pass before it: it still draws exactly the lines that the measuring pass placed, the last page's
// included, and moves no page's end.
TEST_F(PagePassTest, TheDrawingPassDrawsTheLinesThatTheMeasuringPassPlaced)
{
    const wxSize room(800, 600);
    PageRoom = room;
    // As many lines as a full page holds: the last page of these texts has no line to spare.
    std::strcpy(PoemText, Loaded(CodedLines(1, 200)).c_str());
    PageNumber = 0;
    wxBitmap scratch(10, 10);
    wxMemoryDC measuring(scratch);
    ScanPage(measuring, false, PageWidth, PageHeight);
    ASSERT_TRUE(HasNextPage);
    const int full = int(std::count(PoemText, PoemText + PageStarts[1], '\n'));

    const struct {
        const char* name;
        std::function<void(bool)> differ;
    } differences[] = {
        {"less room", [room](bool drawing) { PageRoom = drawing ? wxSize(room.x, room.y / 2) : room; }},
        {"text a little larger",
         [](bool drawing) {
             for (wxFont* font : {NormalFont, BoldFont, ItalicFont})
                 font->SetFractionalPointSize(DEFAULT_POINT_SIZE + (drawing ? 0.5 : 0));
         }},
    };
    for (const auto& difference : differences) {
        for (int lines : {full, 2 * full}) {
            SCOPED_TRACE(std::string(difference.name) + ", " + std::to_string(lines) + " lines");
            const std::vector<std::vector<int>> pages = DrawEveryPage(CodedLines(1, lines), difference.differ);
            EXPECT_EQ(pages.size(), size_t(lines / full));
            EXPECT_EQ(LinesAmiss(AllLines(pages), 1, lines), "");
        }
    }
}

} // namespace
