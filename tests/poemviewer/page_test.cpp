// Measuring and drawing pages: heights, widths, continued titles, markup, and the page image.
#include "collection.h"
#include "page.h"
#include "pagereader.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/icon.h>
#include <wx/image.h>

#include "topleftcorner.xpm"

#include <cstring>
#include <string>

// Colours print by name or value when a comparison fails.
void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_CSS_SYNTAX);
}

namespace {

// Measures pages on a memory bitmap.
class MeasureTest : public DrawingTest {
protected:
    // The memory DC is given a small bitmap to work on; its size plays no part in what Measure
    // returns, which comes only from ScanPage's two out-parameters.
    void SetUp() override
    {
        DrawingTest::SetUp();
        m_bitmap.Create(10, 10);
        m_dc.SelectObject(m_bitmap);
    }
    // The bitmap is taken out of the DC first, so it is no longer selected when the fixture and
    // the DC are torn down.
    void TearDown() override
    {
        m_dc.SelectObject(wxNullBitmap);
        DrawingTest::TearDown();
    }

    // ScanPage reads the globals PoemText and PageNumber, so the text is copied in and the page
    // set before each scan; later pages rely on PageStarts filled by scans of the pages before
    // them.
    wxSize Measure(const char* text, int page = 0)
    {
        std::strcpy(PoemText, text);
        PageNumber = page;
        int width = 0;
        int height = 0;
        ScanPage(m_dc, false, width, height);
        return wxSize(width, height);
    }

    // Each byte becomes one character through ISO-8859-1, so widths match the bytes as stored,
    // carriage returns included; the expected widest strings below end in '\r' for that reason.
    int Width(const wxFont* font, const std::string& text)
    {
        m_dc.SetFont(*font);
        return m_dc.GetTextExtent(wxString(text.data(), wxConvISO8859_1, text.size())).GetWidth();
    }

    // The height of "X" in the normal font, which the first test expects LineHeight to equal.
    int XHeight()
    {
        m_dc.SetFont(*NormalFont);
        return m_dc.GetTextExtent("X").GetHeight();
    }

    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

TEST_F(MeasureTest, AnEmptyTextMeasuresNothing)
{
    EXPECT_EQ(Measure(""), wxSize(0, 0));
    EXPECT_EQ(LineHeight, XHeight());
    EXPECT_FALSE(HasNextPage);
}

// Each text has n line feeds and so n lines, except the fourth, whose blank middle line makes
// three feeds in all: "one\r\n\r\nthree\r\n" gives 3 * LineHeight.
TEST_F(MeasureTest, EveryLineEndingInALineFeedTakesOneLine)
{
    const char* const texts[] = {"one\r\n", "one\r\ntwo\r\n", "one\r\ntwo\r\nthree\r\n", "one\r\n\r\nthree\r\n"};
    for (int n = 1; n <= 4; ++n) {
        const char* text = texts[n - 1];
        SCOPED_TRACE(text);
        EXPECT_EQ(Measure(text).GetHeight(), (n == 4 ? 3 : n) * LineHeight);
    }
    // A last line without a line feed takes its line too, so that it stands inside the page.
    EXPECT_EQ(Measure("one\r\ntwo").GetHeight(), 2 * LineHeight);
    // A trailing hidden markup line without a line feed adds nothing, unlike the plain "two"
    // above.
    EXPECT_EQ(Measure("one\r\n@X hidden").GetHeight(), LineHeight);
}

// Only a line beginning with '@' is markup: "@T" is measured in bold, "@A" in italic, and a
// leading space leaves the line in the normal font with its marker shown. A bare "@T" with or
// without a line feed leaves an empty title, which measures as Width of "".
TEST_F(MeasureTest, TheWidestTextInItsOwnFontSetsTheWidth)
{
    struct Case {
        const char* text;
        const wxFont* font;
        const char* widest;
    };
    const Case cases[] = {
        {"short\r\na rather longer line\r\nmid\r\n", NormalFont, "a rather longer line\r"},
        {"@T A Bold Title\r\nx\r\n", BoldFont, "A Bold Title\r"},
        {"@A Some Author Name\r\nx\r\n", ItalicFont, "Some Author Name\r"},
        {" @T not a title but longer\r\n", NormalFont, " @T not a title but longer\r"},
        {"@T\r\n", BoldFont, ""},
        {"@T", BoldFont, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Measure(c.text).GetWidth(), Width(c.font, c.widest));
    }
}

// Lower-case markers, unknown letters and a bare '@' are hidden; the spaced title counts as a text
// line, and a real title and author each take a line.
TEST_F(MeasureTest, OtherMarkupLinesAreHiddenAndTakeNoHeight)
{
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {
        {"@t lower case title\r\nx\r\n", 1},
        {"@X anything\r\nx\r\n", 1},
        {"@\r\nx\r\n", 1},
        {"@a\r\n@p\r\nx\r\n", 1},
        {" @T spaced\r\nx\r\n", 2},
        {"@T title\r\n@A author\r\nx\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wxSize size = Measure(c.text);
        EXPECT_EQ(size.GetHeight(), c.lines * LineHeight);
        EXPECT_FALSE(HasNextPage);
    }
    // A hidden line sets no width, however long it is.
    EXPECT_EQ(Measure("@t a very long hidden line indeed\r\nx\r\n").GetWidth(), Width(NormalFont, "x\r"));
    // A page of nothing but a hidden line without a line feed is as empty as an empty text.
    EXPECT_EQ(Measure("@X hidden"), wxSize(0, 0));
    // Page 0 is scanned first so that PageStarts holds the start of page 1.
    Measure("@P\r\n@X hidden", 0);
    EXPECT_EQ(Measure("@P\r\n@X hidden", 1), wxSize(0, 0));
}

TEST_F(MeasureTest, APageBreakAddsABlankLineAndContinuedThenTheTitleCarriesOver)
{
    const char* text = "@T Title\r\none\r\n@P\r\ntwo\r\n";
    wxSize first = Measure(text, 0);
    EXPECT_TRUE(HasNextPage);
    // "@T Title\r\n" is 10 bytes, "one\r\n" 5 and "@P\r\n" 4, so page 1 starts at byte 19, just
    // after the break line.
    EXPECT_EQ(PageStarts[1], int(std::strstr(text, "two") - text));
    // Title, one, the break's blank line, then "(cont'd)" and the line after it.
    EXPECT_EQ(first.GetHeight(), 4 * LineHeight);
    // The title keeps its carriage return, and " (cont'd)" is appended after it.
    EXPECT_EQ(TitleBuffer, "Title\r (cont'd)");

    wxSize second = Measure(text, 1);
    EXPECT_FALSE(HasNextPage);
    // The continued title and a blank line, then "two".
    EXPECT_EQ(second.GetHeight(), 3 * LineHeight);
    // The continued title stands on one line: the carriage return it keeps breaks nothing.
    EXPECT_GT(Width(BoldFont, "Title (cont'd)"), Width(BoldFont, " (cont'd)"));
    EXPECT_EQ(second.GetWidth(), std::max(Width(BoldFont, "Title (cont'd)"), Width(NormalFont, "two")));

    // Page 0 forgets the title of an earlier poem.
    Measure("one\r\n@P\r\ntwo\r\n", 0);
    EXPECT_EQ(TitleBuffer, "");
    // With no title carried over, page 1 is just "two".
    EXPECT_EQ(Measure("one\r\n@P\r\ntwo\r\n", 1).GetHeight(), LineHeight);
}

// On page 1, the carried "Old" title and its blank line come first, then "New" and "x", four lines
// in all; the new title then replaces the carried one.
TEST_F(MeasureTest, ALaterTitleReplacesTheContinuedOne)
{
    const char* text = "@T Old\r\n@P\r\n@T New\r\nx\r\n";
    Measure(text, 0);
    EXPECT_EQ(Measure(text, 1).GetHeight(), 4 * LineHeight);
    EXPECT_EQ(TitleBuffer, "New\r (cont'd)");
}

// A 400-byte line is measured as its first 151 bytes and still takes one line; the cut-off rest
// starts no new line.
TEST_F(MeasureTest, LongLinesAndTitlesAreCutAtTheirBuffers)
{
    std::string line(400, 'm');
    wxSize size = Measure((line + "\r\nx\r\n").c_str());
    EXPECT_EQ(size.GetWidth(), Width(NormalFont, line.substr(0, 151)));
    EXPECT_EQ(size.GetHeight(), 2 * LineHeight);

    std::string title(300, 'T');
    // "@T " plus 148 'T's is the same 151 bytes, and the title buffer keeps 142 'T's plus the 9
    // bytes of " (cont'd)": 151 bytes, one short of TITLE_BUFFER_SIZE, with the carriage return
    // cut off.
    EXPECT_EQ(Measure(("@T " + title + "\r\n").c_str()).GetWidth(), Width(BoldFont, title.substr(0, 148)));
    EXPECT_EQ(TitleBuffer, title.substr(0, 142) + " (cont'd)");
    EXPECT_EQ(TitleBuffer.size(), size_t(TITLE_BUFFER_SIZE - 1));
}

// Forty breaks make 41 pages, scanned in order so each page's start is recorded before it is read;
// the last page starts at the end of the text, and PageStarts gains no duplicate entries when
// pages are scanned.
TEST_F(MeasureTest, EveryPageBreakIsFollowed)
{
    const int breaks = 40;
    std::string text;
    for (int page = 0; page < breaks; ++page)
        text += "page " + std::to_string(page) + "\r\n@P\r\n";
    for (int page = 0; page <= breaks; ++page) {
        Measure(text.c_str(), page);
        EXPECT_EQ(HasNextPage, page < breaks) << "page " << page;
        const std::string start = page < breaks ? "page " + std::to_string(page) + "\r" : "";
        EXPECT_EQ(std::string(PoemText + PageStarts[page]).substr(0, start.size()), start);
    }
    EXPECT_EQ(PageStarts.size(), size_t(breaks + 1));
}

// UpdateMax raises the value to the argument only when the argument is larger.
TEST(UpdateMaxTest, KeepsTheLarger)
{
    int value = 5;
    UpdateMax(value, 3);
    EXPECT_EQ(value, 5);
    UpdateMax(value, 9);
    EXPECT_EQ(value, 9);
}

// The page image as a running viewer draws it.
class PageImageTest : public ViewerTest {
protected:
    wxImage PageImage() const { return PageBitmap->ConvertToImage(); }

    // Compares what the drawing window shows, once it has painted, with the page image.
    int PixelsNotShown() const
    {
        // Events are pumped and the canvas told to repaint until no pixel differs; the last count
        // is returned, so a failure shows how many pixels were still wrong.
        int differing = 0;
        PumpUntil([&] {
            TheFrame->GetCanvas()->Update();
            differing = CountPixelsNotShown();
            return differing == 0;
        });
        return differing;
    }

    // The canvas is copied into a bitmap of the page's size; the inner scope closes both DCs
    // before the copy is converted, then the two images are compared pixel by pixel on RGB alone.
    int CountPixelsNotShown() const
    {
        const wxSize size = PageBitmap->GetSize();
        wxBitmap shot(size);
        {
            wxClientDC window(TheFrame->GetCanvas());
            wxMemoryDC copy(shot);
            copy.Blit(0, 0, size.x, size.y, &window, 0, 0);
        }
        wxImage seen = shot.ConvertToImage();
        wxImage page = PageImage();
        int differing = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                differing += Pixel(seen, x, y) != Pixel(page, x, y);
        return differing;
    }

    // Only red, green and blue are read; alpha and masks play no part in comparisons.
    static wxColour Pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
};

const wxColour LIGHT_GREY(192, 192, 192);
const wxColour GREY(128, 128, 128);

// Three text lines make PageHeight 3 * LineHeight, and the frame adds 30 pixels on each side for
// the border, 60 in each direction.
TEST_F(PageImageTest, TheFrameFitsTheTextBlockAndItsBorder)
{
    Start("@T Title\nfirst line\nsecond line\n");
    EXPECT_EQ(PageHeight, 3 * LineHeight);
    const wxSize page(PageWidth + 60, PageHeight + 60);
    EXPECT_TRUE(PumpUntil([&] { return RealSize(TheFrame) == page; })) << "the X server gave the frame another size";
    EXPECT_EQ(PageBitmap->GetSize(), page);
}

// Going in from each edge, a grey band, a black outline at 10 and a bevel at 16, white on the
// right and bottom and grey on the left and top; the light grey ground fills the rest.
TEST_F(PageImageTest, TheDecorationFramesThePage)
{
    Start("a poem of one line\n");
    wxImage image = PageImage();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    struct Spot {
        const char* what;
        int x;
        int y;
        wxColour colour;
    };
    const Spot spots[] = {
        {"left band", 5, h / 2, GREY},
        {"top band", w / 2, 5, GREY},
        {"right band", w - 5, h / 2, GREY},
        {"bottom band", w / 2, h - 5, GREY},
        {"left outline", 10, h / 2, *wxBLACK},
        {"top outline", w / 2, 10, *wxBLACK},
        {"right outline", w - 10, h / 2, *wxBLACK},
        {"bottom outline", w / 2, h - 10, *wxBLACK},
        {"right bevel", w - 16, h / 2, *wxWHITE},
        {"bottom bevel", w / 2, h - 16, *wxWHITE},
        {"left bevel", 16, h / 2, GREY},
        {"top bevel", w / 2, 16, GREY},
        {"inside the outline", w / 2, 13, LIGHT_GREY},
        {"inside the bevel", w / 2, 22, LIGHT_GREY},
        {"beside the text", 22, h / 2, LIGHT_GREY},
    };
    for (const Spot& spot : spots)
        EXPECT_EQ(Pixel(image, spot.x, spot.y), spot.colour) << spot.what;
}

TEST_F(PageImageTest, TheCornerOrnamentsLetThePageShowThroughTheirClearPixels)
{
    // The viewer starts empty, then gets a new text and a fresh layout, so that the page is wide
    // and tall enough that the four 32-pixel corners do not overlap.
    Start("");
    std::strcpy(PoemText, "a line long enough to keep the corners apart\r\n"
                          "and a second\r\nand a third\r\nand a fourth\r\n");
    LayoutPage(TheFrame);
    wxImage page = PageImage();
    const int w = page.GetWidth();
    const int h = page.GetHeight();

    wxImage corner = wxBitmap(TopLeftCorner).ConvertToImage();
    ASSERT_TRUE(corner.HasMask());
    struct Placement {
        const char* which;
        int left;
        int top;
        bool mirrorX;
        bool mirrorY;
    };
    const Placement placements[] = {
        {"top left", 0, 0, false, false},
        {"top right", w - 32, 0, true, false},
        {"bottom left", 0, h - 32, false, true},
        {"bottom right", w - 32, h - 32, true, true},
    };
    for (const Placement& place : placements) {
        SCOPED_TRACE(place.which);
        int clear = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int cx = place.mirrorX ? 31 - x : x;
                const int cy = place.mirrorY ? 31 - y : y;
                const int px = place.left + x;
                const int py = place.top + y;
                if (!corner.IsTransparent(cx, cy)) {
                    wxColour ink = Pixel(corner, cx, cy);
                    // The mirrored corners swap the two greys.
                    if ((place.mirrorX || place.mirrorY) && ink != *wxBLACK)
                        ink = ink == GREY ? LIGHT_GREY : GREY;
                    ASSERT_EQ(Pixel(page, px, py), ink) << "at " << x << "," << y;
                    continue;
                }
                // Clear pixels over the band, or between the bevel and the text, show the page.
                const bool band = px < 10 || py < 10 || px > w - 10 || py > h - 10;
                // Ground is checked only in the rows above and below the text block, where no text
                // can be drawn over it.
                const bool ground = px > 18 && py > 18 && px < w - 18 && py < h - 18 && (py < 28 || py >= h - 28);
                if (band) {
                    ASSERT_EQ(Pixel(page, px, py), GREY) << "at " << x << "," << y;
                }
                if (ground) {
                    ASSERT_EQ(Pixel(page, px, py), LIGHT_GREY) << "at " << x << "," << y;
                }
                clear += band || ground;
            }
        }
        // Every corner must have shown the page through more than a hundred clear pixels, so the
        // check cannot pass on a corner that hides everything.
        EXPECT_GT(clear, 100);
    }
}

// Any pixel not light grey inside the border counts as text, and its bounds must lie within about
// 30 pixels of each edge; bright pixels, red above 192, are looked for only in the first line,
// where the embossed title is drawn.
TEST_F(PageImageTest, TextIsCentredInsideTheBorderWithEmbossedTitles)
{
    Start("@T Title\n@A Author\na longer line than the others\nend\n");
    wxImage image = PageImage();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    int left = w;
    int right = 0;
    int top = h;
    int bottom = 0;
    bool whiteInTitle = false;
    bool whiteElsewhere = false;
    for (int y = 20; y < h - 20; ++y) {
        for (int x = 20; x < w - 20; ++x) {
            wxColour colour = Pixel(image, x, y);
            if (colour == LIGHT_GREY)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const bool bright = colour.Red() > 192;
            if (y < 30 + LineHeight)
                whiteInTitle = whiteInTitle || bright;
            else
                whiteElsewhere = whiteElsewhere || bright;
        }
    }
    EXPECT_GE(left, 29);
    EXPECT_LE(left, 32);
    EXPECT_LE(right, w - 30);
    EXPECT_GE(top, 29);
    EXPECT_LE(bottom, h - 30);
    EXPECT_TRUE(whiteInTitle);
    EXPECT_FALSE(whiteElsewhere);
}

TEST_F(PageImageTest, TheWindowShowsThePageImage)
{
    Start("@T Shown\nsome text on the page\n");
    EXPECT_EQ(PixelsNotShown(), 0);
}

TEST_F(PageImageTest, ANewPageOfTheSameSizeIsShownToo)
{
    // Pages 1 and 2 measure alike: the continued title is their widest line.
    Start("@T A title wider than the lines\none\n@P\nbbbb\n@P\ncccc\n@P\nend\n");
    Command(ID_POEM_NEXT);
    EXPECT_EQ(PixelsNotShown(), 0);
    // The size after page 1 is kept; page 2 must come out the same, so the frame does not change
    // size and the new page still has to be shown in the window.
    const wxSize size = RealSize(TheFrame);
    Command(ID_POEM_NEXT);
    ASSERT_EQ(PageNumber, 2);
    PumpEvents();
    ASSERT_EQ(RealSize(TheFrame), size);
    EXPECT_EQ(PixelsNotShown(), 0);
}

} // namespace
