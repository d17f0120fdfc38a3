// Fuzz target: measuring and drawing every page of any poem text.
#include "fuzzsupport.h"
#include "poemfuzz.h"

#include "collection.h"
#include "page.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Drawing is clipped to this; what lies outside costs time and shows nothing more.
const int DRAWN_WIDTH = 400;
const int DRAWN_HEIGHT = 300;

wxBitmap* Canvas = nullptr;
wxMemoryDC* CanvasDc = nullptr;

// The lines a page takes, counted from the text alone: what the measured height must come to.
struct PageShape {
    int lines = 0;
    bool pageBreak = false;
    size_t next = 0; // where the page after a page break starts
};

// A page that would outgrow a page image breaks early, before the line at stop, as if a page
// break line stood there.
PageShape ShapeOf(const char* text, size_t start, bool continuedTitle, size_t stop = std::string::npos)
{
    PageShape shape;
    shape.lines = continuedTitle ? 2 : 0;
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
        if (!markup || kind == 'T' || kind == 'A' || kind == 'P')
            ++shape.lines;
        shape.pageBreak = markup && kind == 'P';
        if (endedAtNul || shape.pageBreak)
            break;
    }
    if (shape.pageBreak) {
        shape.lines += 2;
        shape.next = p;
    }
    return shape;
}

// The measuring pass over a page, as the viewer lays it out.
void Measure(int page)
{
    PageNumber = page;
    const bool continuedTitle = page > 0 && !TitleBuffer.empty();
    PageShape shape = ShapeOf(PoemText, PageStarts[page], continuedTitle);
    ScanPage(*CanvasDc, false, PageWidth, PageHeight);
    if (LineHeight <= 0)
        Fail("a line has no height");
    const size_t next = HasNextPage ? size_t(PageStarts[page + 1]) : std::string::npos;
    const bool brokeEarly = HasNextPage && (!shape.pageBreak || next < shape.next);
    if (brokeEarly) {
        if (next <= size_t(PageStarts[page]) || PoemText[next - 1] != '\n')
            Fail("page " + std::to_string(page) + " breaks early but not at a line");
        shape = ShapeOf(PoemText, PageStarts[page], continuedTitle, next);
    }
    const long long imageWidth = std::min(PageWidth + PAGE_BORDER, MAX_PAGE_EXTENT);
    const long long imageHeight = PageHeight + PAGE_BORDER;
    if (imageHeight > MAX_PAGE_EXTENT || imageWidth * imageHeight > MAX_PAGE_PIXELS)
        Fail("page " + std::to_string(page) + " outgrows a page image");
    // The last page the starts have room for may break early too, at a place no start records.
    const bool lastStart = page + 1 == PAGE_STARTS_SIZE;
    if (lastStart && PageHeight < (shape.lines - 1) * LineHeight)
        return;
    if (PageHeight != (shape.lines - 1) * LineHeight || PageWidth < 0)
        Fail("page " + std::to_string(page) + " measures " + std::to_string(PageWidth) + " x " + std::to_string(PageHeight)
             + " for " + std::to_string(shape.lines) + " lines");
    const bool hasNext = shape.pageBreak && page + 1 < PAGE_STARTS_SIZE;
    if (HasNextPage != hasNext || (hasNext && size_t(PageStarts[page + 1]) != shape.next))
        Fail("page " + std::to_string(page) + " ends wrongly");
    if (TitleBuffer.size() > size_t(TITLE_BUFFER_SIZE - 1) || LineBuffer.size() > size_t(LINE_BUFFER_SIZE - 1))
        Fail("a line or title outgrew its buffer");
}

// The drawing pass that follows the measuring pass of a page.
void Draw()
{
    int width = PageWidth + PAGE_BORDER;
    int height = PageHeight + PAGE_BORDER;
    ScanPage(*CanvasDc, true, width, height);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPoemTarget(true);
    CreatePens();
    CreateFonts();
    CreateCornerIcons();
    Canvas = new wxBitmap(DRAWN_WIDTH, DRAWN_HEIGHT);
    CanvasDc = new wxMemoryDC(*Canvas);
    return 0;
}

// Input: the text as the buffer holds it after a load; what does not fit the buffer is cut off.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetViewer();
    const size_t length = std::min(size, size_t(POEM_TEXT_SIZE - 1));
    std::memcpy(PoemText, data, length);
    PoemText[length] = '\0';

    // Forward through every page, then back, as the popup menu's commands go. Text costs the
    // same to measure and to draw, so only the first page and the last are drawn.
    int page = 0;
    Measure(page);
    Draw();
    int starts[PAGE_STARTS_SIZE];
    while (HasNextPage) {
        Measure(++page);
        if (!HasNextPage)
            Draw();
    }
    std::copy(std::begin(PageStarts), std::end(PageStarts), starts);
    while (page > 0) {
        Measure(--page);
        if (!std::equal(std::begin(PageStarts), std::begin(PageStarts) + page + 2, starts))
            Fail("moving back changed where the pages start");
    }
    return 0;
}
