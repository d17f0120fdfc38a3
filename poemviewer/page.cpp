// Measuring and drawing a page of the loaded poem, its decoration, and moving between pages.
#include "page.h"

#include "collection.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/pen.h>

#include "bottomleftcorner.xpm"
#include "bottomrightcorner.xpm"
#include "topleftcorner.xpm"
#include "toprightcorner.xpm"

#include <algorithm>
#include <cstring>
#include <vector>

std::vector<int> PageStarts(1, 0);
std::vector<std::string> PageTitles(1);
int PageNumber = 0;
bool HasNextPage = false;

wxFont* NormalFont = nullptr;
wxFont* BoldFont = nullptr;
wxFont* ItalicFont = nullptr;

wxPen* LightGreyPen = nullptr;
wxPen* GreyPen = nullptr;
wxPen* WhitePen = nullptr;

wxIcon* TopLeftIcon = nullptr;
wxIcon* TopRightIcon = nullptr;
wxIcon* BottomLeftIcon = nullptr;
wxIcon* BottomRightIcon = nullptr;

wxSize PageRoom(MAX_PAGE_EXTENT, MAX_PAGE_EXTENT);

wxBitmap* PageBitmap = nullptr;
int LayoutCount = 0;
int PageWidth = 0;
int PageHeight = 0;
int LineHeight = 0;
std::string LineBuffer;
std::string TitleBuffer;

static constexpr int PEN_WIDTH = 2;
static constexpr size_t MARKUP_TEXT_START = 3;
static constexpr size_t TITLE_LIMIT = TITLE_BUFFER_SIZE - 1 - std::char_traits<char>::length(CONTINUED_SUFFIX);

namespace {

// The collection holds single-byte characters: each byte is one character. The lines keep the
// carriage returns of the loaded text, which the library's text engine would take as line breaks
// (putting a continued title's " (cont'd)" on a line of its own), so they are left out here.
wxString PageText(const std::string& bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    for (char byte : bytes) {
        if (byte != '\r')
            shown += byte;
    }
    return wxString(shown.data(), wxConvISO8859_1, shown.size());
}

std::string MarkupText(const std::string& line)
{
    return line.substr(std::min(MARKUP_TEXT_START, line.size()));
}

// What a line shows: its text in its font, embossed when it is a title. Markup lines that show
// nothing (page breaks among them) have no font. The font is named by its variable: a measured
// page is kept for drawing, and a new text size replaces the fonts.
struct ShownLine {
    wxFont* const* font;
    std::string text;
    bool title;
};

ShownLine ShownLineOf(const std::string& line)
{
    if (line[0] != '@')
        return {&NormalFont, line, false};
    if (line[1] == 'T')
        return {&BoldFont, MarkupText(line), true};
    if (line[1] == 'A')
        return {&ItalicFont, MarkupText(line), false};
    return {nullptr, std::string(), false};
}

int Measure(wxDC& dc, const wxFont& font, const std::string& text)
{
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(PageText(text), &width, &height);
    return width;
}

std::string Continued(const std::string& title)
{
    return title.substr(0, TITLE_LIMIT) + CONTINUED_SUFFIX;
}

// A shown line, measured in its font, and the top of it counted from the top of the page's first line.
struct PlacedLine {
    ShownLine shown;
    int width;
    int y;
};

// A page as one walk over its lines finds it. A page after the first is topped by the title it
// continues, or by the last title it shows itself when it has one.
struct PageLines {
    int lineHeight = 0;
    std::string top;
    int topWidth = 0;
    std::vector<PlacedLine> lines;
    int widest = 0;
    int continuedWidth = 0;
    // From the top of the first line to below the last, a page break's blank line included.
    int bodyHeight = 0;
    bool pageBreak = false;
    const char* next = nullptr;

    int TopHeight() const { return top.empty() ? 0 : 2 * lineHeight; }
    int Width() const { return std::max({widest, topWidth, pageBreak ? continuedWidth : 0}); }
    int Height() const { return TopHeight() + bodyHeight + (pageBreak ? 2 * lineHeight : 0) - lineHeight; }
};

// The page that the last measuring pass found. The drawing pass draws it as it was measured, so
// that only the measuring pass decides where a page ends and where its lines stand, whatever text
// sizes the drawing context has.
PageLines MeasuredPage;

// Whether a page of this top and body, with one more line of lineWidth and then a blank line and
// "(cont'd)", fits the room on the screen and a page image the library can draw.
bool HasRoomFor(const PageLines& page, int topWidth, int topHeight, int bodyHeight, int lineWidth)
{
    const int blockWidth = std::max({page.widest, lineWidth, page.continuedWidth, topWidth});
    const int blockHeight = topHeight + bodyHeight + 3 * LineHeight;
    if (blockHeight + PAGE_BORDER > std::min(MAX_PAGE_EXTENT, PageRoom.GetHeight()))
        return false;
    const wxSize image = PageImageSize(blockWidth, blockHeight);
    return static_cast<long long>(image.GetWidth()) * image.GetHeight() <= MAX_PAGE_PIXELS;
}

// Walks the page from start, leaving in TitleBuffer the title that the next page continues. A page
// too full for the screen or the library breaks before the line that would overfill it, as a page
// break line there would. Every page shows at least one line.
PageLines WalkPage(wxDC& dc, const char* start)
{
    PageLines page;
    page.lineHeight = LineHeight;
    auto topOf = [](const std::string& title) { return PageNumber > 0 ? title : std::string(); };
    page.continuedWidth = Measure(dc, *NormalFont, CONTINUED_LINE);
    page.top = topOf(TitleBuffer);
    if (!page.top.empty())
        page.topWidth = Measure(dc, *BoldFont, page.top);

    // A text that ends without a line feed takes the line that the empty read after a final line
    // feed takes; without it the page would measure a line less than it shows, and its last line
    // would stand below the image.
    const char* p = start;
    int y = 0;
    for (;;) {
        const char* lineStart = p;
        const char* end = p + std::strcspn(p, "\n");
        const size_t length = end - p;
        const bool endedAtNul = *end == '\0';
        LineBuffer.assign(p, std::min(length, size_t(LINE_BUFFER_SIZE - 1)));
        p = endedAtNul ? end : end + 1;
        if (length == 0) {
            y += LineHeight;
            break;
        }

        const ShownLine line = ShownLineOf(LineBuffer);
        if (!line.font) {
            page.pageBreak = LineBuffer[0] == '@' && LineBuffer[1] == 'P';
            if (page.pageBreak) {
                y += LineHeight;
                break;
            }
            if (endedAtNul) {
                y += LineHeight;
                break;
            }
            continue;
        }

        const int width = Measure(dc, **line.font, line.text);
        const std::string title = line.title ? Continued(line.text) : TitleBuffer;
        const std::string top = topOf(title);
        const int topWidth = top == page.top ? page.topWidth : Measure(dc, *BoldFont, top);
        const int topHeight = top.empty() ? 0 : 2 * LineHeight;
        if (!page.lines.empty() && !HasRoomFor(page, topWidth, topHeight, y, width)) {
            p = lineStart;
            page.pageBreak = true;
            y += LineHeight;
            break;
        }
        page.lines.push_back({line, width, y});
        UpdateMax(page.widest, width);
        TitleBuffer = title;
        page.top = top;
        page.topWidth = topWidth;
        y += LineHeight;
        if (endedAtNul) {
            y += LineHeight;
            break;
        }
    }
    page.bodyHeight = y;
    page.next = p;
    return page;
}

void DrawCentred(wxDC& dc, const wxFont& font, const std::string& text, int width, int pageWidth, int y,
                 bool embossed)
{
    const int x = (pageWidth - width) / 2;
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(PageText(text), x, y);
    if (!embossed)
        return;
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(PageText(text), x - 1, y - 1);
}

void DrawLines(wxDC& dc, const PageLines& page, int pageWidth, int top)
{
    if (!page.top.empty())
        DrawCentred(dc, *BoldFont, page.top, page.topWidth, pageWidth, top, true);
    const int first = top + page.TopHeight();
    for (const PlacedLine& line : page.lines)
        DrawCentred(dc, **line.shown.font, line.shown.text, line.width, pageWidth, first + line.y, line.shown.title);
    if (page.pageBreak)
        DrawCentred(dc, *NormalFont, CONTINUED_LINE, page.continuedWidth, pageWidth, first + page.bodyHeight, false);
}

// Where page number starts, and the title it continues.
void RecordPageStart(int number, int start, const std::string& title)
{
    if (PageStarts.size() <= size_t(number)) {
        PageStarts.resize(number + 1);
        PageTitles.resize(number + 1);
    }
    PageStarts[number] = start;
    PageTitles[number] = title;
}

void DrawDecoration(wxDC& dc, int width, int height)
{
    const int w = width;
    const int h = height;
    const int b = BAND_WIDTH;
    if (wxColourDisplay()) {
        dc.SetBrush(*wxGREY_BRUSH);
        dc.SetPen(*wxGREY_PEN);
        dc.DrawRectangle(0, 0, b, h);
        dc.DrawRectangle(b, 0, w - b, b);
        dc.DrawRectangle(w - b, b, b, h - b);
        dc.DrawRectangle(b, h - b, w - b, b);
    }

    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(b, b, w - b, b);
    dc.DrawLine(w - b, b, w - b, h - b);
    dc.DrawLine(w - b, h - b, b, h - b);
    dc.DrawLine(b, h - b, b, b);

    const int i = BEVEL_INSET;
    dc.SetPen(wxColourDisplay() ? *WhitePen : *GreyPen);
    dc.DrawLine(w - i, i, w - i, h - i);
    dc.DrawLine(w - i, h - i, i, h - i);
    dc.SetPen(*GreyPen);
    dc.DrawLine(i, h - i, i, i);
    dc.DrawLine(i, i, w - i, i);

    const int c = CORNER_SIZE;
    dc.DrawIcon(*TopLeftIcon, 0, 0);
    dc.DrawIcon(*TopRightIcon, w - c, 0);
    dc.DrawIcon(*BottomLeftIcon, 0, h - c);
    dc.DrawIcon(*BottomRightIcon, w - c, h - c);
}

// The frame's title bar and borders, as far as the window manager has told them.
wxSize Decorations(const wxFrame* frame)
{
    return frame->GetSize() - frame->GetClientSize();
}

// The decorations that the page on show was laid out with.
wxSize LaidOutDecorations;

// The client area that the frame can have on the display it stands on: the toolkit keeps a larger
// frame within the screen while it still reports the size asked for, so the rest of the page
// could never be seen.
wxSize ScreenRoom(const wxFrame* frame)
{
    const wxRect area = wxDisplay(frame).GetClientArea();
    const wxSize decorations = Decorations(frame);
    return wxSize(std::max(area.GetWidth() - decorations.GetWidth(), 0),
                  std::max(area.GetHeight() - decorations.GetHeight(), 0));
}

// The measuring pass: finds the page on show, where it ends and where its lines stand.
void MeasurePage(wxDC& dc)
{
    dc.SetFont(*NormalFont);
    wxCoord xWidth = 0;
    dc.GetTextExtent("X", &xWidth, &LineHeight);

    // What a page shows at its top depends on the pages before it only, not on the page seen last.
    if (PageNumber == 0)
        TitleBuffer.clear();
    else if (size_t(PageNumber) < PageTitles.size())
        TitleBuffer = PageTitles[PageNumber];
    MeasuredPage = WalkPage(dc, PoemText + PageStarts[PageNumber]);

    HasNextPage = MeasuredPage.pageBreak;
    if (HasNextPage)
        RecordPageStart(PageNumber + 1, static_cast<int>(MeasuredPage.next - PoemText), TitleBuffer);
}

// The drawing pass: the page as it was measured, on a page of pageWidth x pageHeight.
void DrawPage(wxDC& dc, const PageLines& page, int pageWidth, int pageHeight)
{
    if (wxColourDisplay()) {
        dc.SetBrush(*wxLIGHT_GREY_BRUSH);
        dc.SetPen(*LightGreyPen);
        dc.DrawRectangle(0, 0, pageWidth, pageHeight);
        dc.SetBackgroundMode(wxTRANSPARENT);
    }
    DrawLines(dc, page, pageWidth, (pageHeight - page.Height()) / 2);
    DrawDecoration(dc, pageWidth, pageHeight);
}

// Where the frame stands with a client area of clientSize: where it is, or moved up and left just
// far enough for the whole page to lie on the work area. A frame whose corner is off the work area
// (placed there by the settings or dragged there) stays where it is.
wxPoint PlaceOnScreen(const wxFrame* frame, const wxSize& clientSize)
{
    const wxPoint place = frame->GetPosition();
    const wxRect area = wxDisplay(frame).GetClientArea();
    if (!area.Contains(place))
        return place;
    const wxSize size = clientSize + Decorations(frame);
    return wxPoint(std::max(area.x, std::min(place.x, area.GetRight() + 1 - size.GetWidth())),
                   std::max(area.y, std::min(place.y, area.GetBottom() + 1 - size.GetHeight())));
}

} // namespace

void CreatePens()
{
    LightGreyPen = new wxPen(wxTheColourDatabase->Find("LIGHT GREY"), PEN_WIDTH, wxPENSTYLE_SOLID);
    GreyPen = new wxPen(wxTheColourDatabase->Find("GREY"), PEN_WIDTH, wxPENSTYLE_SOLID);
    WhitePen = new wxPen(wxTheColourDatabase->Find("WHITE"), PEN_WIDTH, wxPENSTYLE_SOLID);
}

// The fonts are made here rather than taken from the library's font list, which reads 70 points
// as its old code for the default size and would hand out 10-point fonts there.
void CreateFonts()
{
    DeleteFonts();
    auto size = [] { return wxFontInfo(PointSize).Family(wxFONTFAMILY_SWISS); };
    NormalFont = new wxFont(size());
    BoldFont = new wxFont(size().Bold());
    ItalicFont = new wxFont(size().Italic());
}

void DeleteFonts()
{
    delete NormalFont;
    delete BoldFont;
    delete ItalicFont;
    NormalFont = BoldFont = ItalicFont = nullptr;
}

void CreateCornerIcons()
{
    TopLeftIcon = new wxIcon(TopLeftCorner);
    TopRightIcon = new wxIcon(TopRightCorner);
    BottomLeftIcon = new wxIcon(BottomLeftCorner);
    BottomRightIcon = new wxIcon(BottomRightCorner);
}

wxSize PageImageSize(int blockWidth, int blockHeight)
{
    return wxSize(std::min({blockWidth + PAGE_BORDER, MAX_PAGE_EXTENT, PageRoom.GetWidth()}),
                  std::min(blockHeight + PAGE_BORDER, MAX_PAGE_EXTENT));
}

void ScanPage(wxDC& dc, bool draw, int& width, int& height)
{
    if (draw)
        DrawPage(dc, MeasuredPage, width, height);
    else
        MeasurePage(dc);
    width = MeasuredPage.Width();
    height = MeasuredPage.Height();
}

void LayoutPage(PoemFrame* frame)
{
    PoemCanvas* canvas = frame->GetCanvas();
    LaidOutDecorations = Decorations(frame);
    PageRoom = ScreenRoom(frame);
    wxClientDC windowDc(canvas);
    ScanPage(windowDc, false, PageWidth, PageHeight);

    const wxSize image = PageImageSize(PageWidth, PageHeight);
    // The toolkit cuts a frame short where it would reach past the screen, so it moves first.
    const wxPoint place = PlaceOnScreen(frame, image);
    if (place != frame->GetPosition())
        frame->Move(place);
    frame->SetClientSize(image);
    int clientWidth = 0;
    int clientHeight = 0;
    frame->GetClientSize(&clientWidth, &clientHeight);

    wxMemoryDC pageDc;
    delete PageBitmap;
    // A pixel for each of the window's, or a scaled desktop would show the text blocky.
    PageBitmap = new wxBitmap();
    PageBitmap->CreateScaled(image.GetWidth(), std::min(clientHeight, MAX_PAGE_EXTENT), wxBITMAP_SCREEN_DEPTH,
                             canvas->GetContentScaleFactor());
    pageDc.SelectObject(*PageBitmap);
    pageDc.Clear();
    ScanPage(pageDc, true, clientWidth, clientHeight);
    pageDc.SelectObject(wxNullBitmap);

    // A page of the same size as the one before changes no size, so nothing else repaints it.
    canvas->Refresh(false);
    ++LayoutCount;
}

void FollowDecorations(PoemFrame* frame)
{
    // A minimised frame reports no client area at all.
    if (!PageBitmap || frame->IsIconized())
        return;
    if (Decorations(frame) == LaidOutDecorations)
        return;
    LayoutPage(frame);
}

void NextPage(PoemFrame* frame)
{
    if (HasNextPage) {
        ++PageNumber;
    } else {
        PageNumber = 0;
        LoadRandomPoem();
    }
    LayoutPage(frame);
}

void PreviousPage(PoemFrame* frame)
{
    if (PageNumber <= 0)
        return;
    --PageNumber;
    LayoutPage(frame);
}

void LoadRandomPoem()
{
    if (IndexUsable)
        CurrentPoem = PickRandomIndex();
    if (CurrentPoem >= 0)
        LoadPoem(DataStem, -1);
}

void UpdateMax(int& value, int candidate)
{
    if (candidate > value)
        value = candidate;
}
