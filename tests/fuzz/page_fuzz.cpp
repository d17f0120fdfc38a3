// Fuzz target: measuring and drawing every page of any poem text, forward and back.
#include "fuzzsupport.h"
#include "poemfuzz.h"

#include "collection.h"
#include "page.h"
#include "poemapp.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Text sizes and screens to lay the pages out for; the input's length picks one, so that the
// text stays the input as it is.
struct Setting {
    int pointSize;
    wxSize room;
};
const Setting SETTINGS[] = {
    {DEFAULT_POINT_SIZE, wxSize(800, 600)},
    {DEFAULT_POINT_SIZE, wxSize(400, 300)},
    {24, wxSize(640, 480)},
    {48, wxSize(400, 300)}, // a line, its title and "(cont'd)" are taller than this screen
    {2, wxSize(300, 200)},
};

// Drawing costs many times what measuring does: the first pages and the last are drawn.
const int DRAWN_PAGES = 6;

// Whatever is drawn here lies outside the page image.
const wxColour OUTSIDE(0, 0, 255);

wxBitmap* Scratch = nullptr;
wxMemoryDC* ScratchDc = nullptr;

// The lines a page takes, counted from the text alone: what the measured height must come to.
struct PageShape {
    int lines = 0;
    int shown = 0; // lines with text, titles and authors included
    bool title = false; // the page shows a title line
    bool pageBreak = false;
    size_t next = 0; // where the page after a page break starts
};

// A page that is full breaks early, before the line at stop, as if a page break line stood there.
// A page after the first is topped by a continued title when one came before (titled) or it shows
// one.
UNTRACED PageShape ShapeOf(const char* text, size_t start, bool laterPage, bool titled,
                           size_t stop = std::string::npos)
{
    PageShape shape;
    size_t p = start;
    for (;;) {
        if (p == stop) {
            ++shape.lines;
            shape.pageBreak = true;
            break;
        }
        const size_t length = std::strcspn(text + p, "\n");
        const bool endedAtNul = text[p + length] == '\0';
        const char* line = text + p;
        p = endedAtNul ? p + length : p + length + 1;
        if (length == 0) {
            ++shape.lines;
            break;
        }
        const bool markup = line[0] == '@';
        const char kind = markup && length > 1 ? line[1] : '\0';
        const bool shown = !markup || kind == 'T' || kind == 'A';
        shape.shown += shown;
        shape.title = shape.title || (markup && kind == 'T');
        if (shown || kind == 'P')
            ++shape.lines;
        // A last line without a line feed is followed by the line that the empty read would take.
        if (endedAtNul && kind != 'P')
            ++shape.lines;
        shape.pageBreak = markup && kind == 'P';
        if (endedAtNul || shape.pageBreak)
            break;
    }
    if (laterPage && (titled || shape.title))
        shape.lines += 2;
    if (shape.pageBreak) {
        shape.lines += 2;
        shape.next = p;
    }
    return shape;
}

// The measuring pass over a page, as the viewer lays it out; titled tells whether a title came
// on the pages before. Returns what the page holds.
PageShape Measure(int page, bool titled)
{
    const std::string where = "page " + std::to_string(page);
    PageNumber = page;
    const size_t start = size_t(PageStarts[page]);
    PageShape shape = ShapeOf(PoemText, start, page > 0, titled);
    ScanPage(*ScratchDc, false, PageWidth, PageHeight);
    if (LineHeight <= 0)
        Fail("a line has no height");
    if (HasNextPage && size_t(page) + 1 >= PageStarts.size())
        Fail(where + " goes on but no start was kept for the next");
    const size_t next = HasNextPage ? size_t(PageStarts[page + 1]) : std::string::npos;
    const bool brokeEarly = HasNextPage && (!shape.pageBreak || next < shape.next);
    if (brokeEarly) {
        if (next <= start || PoemText[next - 1] != '\n')
            Fail(where + " breaks early but not at a line");
        shape = ShapeOf(PoemText, start, page > 0, titled, next);
        if (shape.shown == 0)
            Fail(where + " breaks early before it shows a line");
    }
    if (PageHeight != (shape.lines - 1) * LineHeight || PageWidth < 0)
        Fail(where + " measures " + std::to_string(PageWidth) + " x " + std::to_string(PageHeight) + " for " +
             std::to_string(shape.lines) + " lines");
    if (HasNextPage != shape.pageBreak || (HasNextPage && next != shape.next))
        Fail(where + " ends wrongly");
    const wxSize image = PageImageSize(PageWidth, PageHeight);
    if (image.GetHeight() > MAX_PAGE_EXTENT || double(image.GetWidth()) * image.GetHeight() > double(MAX_PAGE_PIXELS))
        Fail(where + " outgrows a page image");
    if (image.GetWidth() > PageRoom.GetWidth() || (image.GetHeight() > PageRoom.GetHeight() && shape.shown > 1))
        Fail(where + " of " + std::to_string(shape.shown) + " lines does not fit the screen");
    if (TitleBuffer.size() > size_t(TITLE_BUFFER_SIZE - 1) || LineBuffer.size() > size_t(LINE_BUFFER_SIZE - 1))
        Fail("a line or title outgrew its buffer");
    return shape;
}

// The drawing pass that follows the measuring pass of a page, on an image of the page's size as
// LayoutPage makes it, with a margin above and below it where nothing may be drawn, and with less
// room on the screen than the measuring pass had.
void Draw(int page)
{
    const std::string where = "page " + std::to_string(page);
    const bool next = HasNextPage;
    const int nextStart = next ? PageStarts[page + 1] : -1;
    const int measuredWidth = PageWidth;
    const int measuredHeight = PageHeight;
    const std::string title = TitleBuffer;

    const wxSize image = PageImageSize(PageWidth, PageHeight);
    const int margin = 3 * LineHeight;
    wxBitmap bitmap(image.GetWidth(), image.GetHeight() + 2 * margin);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(OUTSIDE));
    dc.Clear();
    dc.SetDeviceOrigin(0, margin);
    int width = image.GetWidth();
    int height = image.GetHeight();
    // Only the measuring pass decides where the page ends: less room now changes nothing.
    const wxSize room = PageRoom;
    PageRoom = wxSize(room.GetWidth() / 2, room.GetHeight() / 2);
    ScanPage(dc, true, width, height);
    PageRoom = room;
    dc.SelectObject(wxNullBitmap);

    if (HasNextPage != next || (next && PageStarts[page + 1] != nextStart))
        Fail(where + ": the drawing pass ends the page elsewhere than the measuring pass");
    if (width != measuredWidth || height != measuredHeight || TitleBuffer != title)
        Fail(where + ": the drawing pass lays out another page than the measuring pass");
    // The background's outline, drawn with a pen 2 pixels wide, reaches one pixel past the image.
    const int outline = 2;
    for (const int top : {0, image.GetHeight() + margin + outline}) {
        const wxRect rect(0, top, image.GetWidth(), margin - outline);
        const wxImage strip = bitmap.GetSubBitmap(rect).ConvertToImage();
        const unsigned char* pixel = strip.GetData();
        for (size_t i = 0; i < size_t(strip.GetWidth()) * strip.GetHeight(); ++i, pixel += 3) {
            if (pixel[0] != OUTSIDE.Red() || pixel[1] != OUTSIDE.Green() || pixel[2] != OUTSIDE.Blue())
                Fail(where + ": a line is drawn outside the page image");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPoemTarget(true);
    CreatePens();
    CreateFonts();
    CreateCornerIcons();
    Scratch = new wxBitmap(10, 10);
    ScratchDc = new wxMemoryDC(*Scratch);
    return 0;
}

// Input: the text as the buffer holds it after a load; what does not fit the buffer is cut off.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetViewer();
    const Setting& setting = SETTINGS[size % (sizeof SETTINGS / sizeof SETTINGS[0])];
    if (PointSize != setting.pointSize || !NormalFont) {
        PointSize = setting.pointSize;
        CreateFonts();
    }
    PageRoom = setting.room;
    const size_t length = std::min(size, size_t(POEM_TEXT_SIZE - 1));
    std::memcpy(PoemText, data, length);
    PoemText[length] = '\0';

    // Forward through every page, as the space bar goes, then back, as Previous page goes: each
    // page the same on the way back.
    struct Seen {
        int start;
        int width;
        int height;
        bool titled;
    };
    std::vector<Seen> pages;
    bool titled = false;
    for (int page = 0;; ++page) {
        const PageShape shape = Measure(page, titled);
        pages.push_back({PageStarts[page], PageWidth, PageHeight, titled});
        if (page < DRAWN_PAGES || !HasNextPage)
            Draw(page);
        titled = titled || shape.title;
        if (!HasNextPage)
            break;
    }
    for (int page = int(pages.size()) - 2; page >= 0; --page) {
        Measure(page, pages[page].titled);
        const Seen& seen = pages[page];
        if (PageStarts[page] != seen.start || PageStarts[page + 1] != pages[page + 1].start)
            Fail("moving back changed where the pages start");
        if (PageWidth != seen.width || PageHeight != seen.height)
            Fail("page " + std::to_string(page) + " measures otherwise when seen again");
    }
    return 0;
}
