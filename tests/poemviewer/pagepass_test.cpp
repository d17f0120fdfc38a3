// The measuring and the drawing pass over each page, as the viewer lays a page out: both end the
// page at the same line, and the image holds every line of it.
#include "collection.h"
#include "page.h"
#include "pagereader.h"
#include "poemapp.h"
#include "viewerfixture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstring>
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

class PagePassTest : public PoemTest {
protected:
    void SetUp() override
    {
        PoemTest::SetUp();
        CreatePens();
        CreateFonts();
        CreateCornerIcons();
    }
    void TearDown() override
    {
        StopViewer();
        PoemTest::TearDown();
    }

    // Lays out every page of the text in turn as LayoutPage does, each on an image of its own
    // size, and reads the coded lines each image shows.
    std::vector<std::vector<int>> DrawEveryPage(const std::string& text)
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
            const int nextStart = next ? PageStarts[PageNumber + 1] : -1;

            const wxSize size = PageImageSize(PageWidth, PageHeight);
            wxBitmap image(size);
            wxMemoryDC drawing(image);
            drawing.Clear();
            int width = size.GetWidth();
            int height = size.GetHeight();
            ScanPage(drawing, true, width, height);
            drawing.SelectObject(wxNullBitmap);
            EXPECT_EQ(HasNextPage, next);
            if (next && HasNextPage) {
                EXPECT_EQ(PageStarts[PageNumber + 1], nextStart);
            }
            pages.push_back(Numbers(ReadCodedLines(image.ConvertToImage(), wxRect(size))));
            if (!HasNextPage || pages.size() > 500)
                return pages;
            ++PageNumber;
        }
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

} // namespace
