// Measuring and drawing a page of the loaded poem, its decoration, and moving between pages.
#include "page.h"

#include "collection.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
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

int PageStarts[PAGE_STARTS_SIZE];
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

// The page image of a text block: its border around it, within what the library can draw.
wxSize PageImageSize(int blockWidth, int blockHeight)
{
    return wxSize(std::min(blockWidth + PAGE_BORDER, MAX_PAGE_EXTENT),
                  std::min(blockHeight + PAGE_BORDER, MAX_PAGE_EXTENT));
}

// One pass over a page: the pen position and the widest text measured so far.
class PagePass {
public:
    PagePass(wxDC& dc, bool draw, int pageWidth)
        : m_dc(dc)
        , m_draw(draw)
        , m_pageWidth(pageWidth)
    {
    }

    int y = 0;
    int widest = 0;

    // Where the page's first line stands, and the width of the "(cont'd)" that ends a page that
    // goes on.
    void Begin(int continuedWidth)
    {
        m_top = y;
        m_continuedWidth = continuedWidth;
    }

    // Whether the page can take one more line of this width and still end as a page that goes on:
    // a blank line and "(cont'd)" after it, all within the limits of a page image.
    bool HasRoomFor(int lineWidth) const
    {
        const int blockWidth = std::max({widest, lineWidth, m_continuedWidth});
        const int blockHeight = y - m_top + 3 * LineHeight;
        if (blockHeight + PAGE_BORDER > MAX_PAGE_EXTENT)
            return false;
        const wxSize image = PageImageSize(blockWidth, blockHeight);
        return static_cast<long long>(image.GetWidth()) * image.GetHeight() <= MAX_PAGE_PIXELS;
    }

    int Measure(const wxFont& font, const std::string& text)
    {
        m_dc.SetFont(font);
        wxCoord width = 0;
        wxCoord height = 0;
        m_dc.GetTextExtent(PageText(text), &width, &height);
        return width;
    }

    void Show(const wxFont& font, const std::string& text, bool embossed)
    {
        ShowMeasured(text, Measure(font, text), embossed);
    }

    // Shows a text that was just measured, in the font it was measured in.
    void ShowMeasured(const std::string& text, int width, bool embossed)
    {
        UpdateMax(widest, width);
        if (!m_draw)
            return;
        int x = (m_pageWidth - width) / 2;
        m_dc.SetTextForeground(*wxBLACK);
        m_dc.DrawText(PageText(text), x, y);
        if (!embossed)
            return;
        m_dc.SetTextForeground(*wxWHITE);
        m_dc.DrawText(PageText(text), x - 1, y - 1);
    }

private:
    wxDC& m_dc;
    bool m_draw;
    int m_pageWidth;
    int m_top = 0;
    int m_continuedWidth = 0;
};

// What a line shows: its text in its font, embossed when it is a title. Markup lines that show
// nothing (page breaks among them) have no font.
struct ShownLine {
    const wxFont* font;
    std::string text;
    bool title;
};

ShownLine ShownLineOf(const std::string& line)
{
    if (line[0] != '@')
        return {NormalFont, line, false};
    if (line[1] == 'T')
        return {BoldFont, MarkupText(line), true};
    if (line[1] == 'A')
        return {ItalicFont, MarkupText(line), false};
    return {nullptr, std::string(), false};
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

void ScanPage(wxDC& dc, bool draw, int& width, int& height)
{
    const char* p = PoemText + PageStarts[PageNumber];
    bool pageBreak = false;
    PagePass pass(dc, draw, width);

    if (draw) {
        pass.y = (height - PageHeight) / 2;
        if (wxColourDisplay()) {
            dc.SetBrush(*wxLIGHT_GREY_BRUSH);
            dc.SetPen(*LightGreyPen);
            dc.DrawRectangle(0, 0, width, height);
            dc.SetBackgroundMode(wxTRANSPARENT);
        }
    }
    const int pageWidth = width;
    const int pageHeight = height;

    dc.SetFont(*NormalFont);
    wxCoord xWidth = 0;
    dc.GetTextExtent("X", &xWidth, &LineHeight);
    pass.Begin(pass.Measure(*NormalFont, CONTINUED_LINE));

    if (PageNumber == 0) {
        TitleBuffer.clear();
    } else if (!TitleBuffer.empty()) {
        pass.Show(*BoldFont, TitleBuffer, true);
        pass.y += 2 * LineHeight;
    }

    int linesShown = 0;
    for (;;) {
        const char* lineStart = p;
        const char* end = p + std::strcspn(p, "\n");
        const size_t length = end - p;
        const bool endedAtNul = *end == '\0';
        LineBuffer.assign(p, std::min(length, size_t(LINE_BUFFER_SIZE - 1)));
        p = endedAtNul ? end : end + 1;
        if (length == 0) {
            pass.y += LineHeight;
            break;
        }

        const ShownLine line = ShownLineOf(LineBuffer);
        if (line.font) {
            const int width = pass.Measure(*line.font, line.text);
            // A page too full for the library to draw breaks before the line that would overfill
            // it, as a page break line there would; every page shows at least one line.
            if (linesShown > 0 && !pass.HasRoomFor(width)) {
                p = lineStart;
                pageBreak = true;
            } else {
                pass.ShowMeasured(line.text, width, line.title);
                if (line.title)
                    TitleBuffer = line.text.substr(0, TITLE_LIMIT) + CONTINUED_SUFFIX;
                ++linesShown;
            }
        } else {
            pageBreak = LineBuffer[0] == '@' && LineBuffer[1] == 'P';
        }
        if (line.font || pageBreak)
            pass.y += LineHeight;

        if (endedAtNul || pageBreak)
            break;
    }

    if (pageBreak) {
        pass.Show(*NormalFont, CONTINUED_LINE, false);
        pass.y += 2 * LineHeight;
    }

    width = pass.widest;
    height = pass.y - LineHeight;

    // Past the last page start there is room for, the poem goes on with a new one.
    HasNextPage = pageBreak && PageNumber + 1 < PAGE_STARTS_SIZE;
    if (HasNextPage)
        PageStarts[PageNumber + 1] = static_cast<int>(p - PoemText);

    if (draw)
        DrawDecoration(dc, pageWidth, pageHeight);
}

void LayoutPage(PoemFrame* frame)
{
    PoemCanvas* canvas = frame->GetCanvas();
    wxClientDC windowDc(canvas);
    ScanPage(windowDc, false, PageWidth, PageHeight);

    const wxSize image = PageImageSize(PageWidth, PageHeight);
    frame->SetClientSize(image);
    int clientWidth = 0;
    int clientHeight = 0;
    frame->GetClientSize(&clientWidth, &clientHeight);

    wxMemoryDC pageDc;
    delete PageBitmap;
    PageBitmap = new wxBitmap(image.GetWidth(), std::min(clientHeight, MAX_PAGE_EXTENT), -1);
    pageDc.SelectObject(*PageBitmap);
    pageDc.Clear();
    ScanPage(pageDc, true, clientWidth, clientHeight);
    pageDc.SelectObject(wxNullBitmap);

    // A page of the same size as the one before changes no size, so nothing else repaints it.
    canvas->Refresh(false);
    ++LayoutCount;
}

void NextPage(PoemFrame* frame)
{
    if (HasNextPage) {
        ++PageNumber;
    } else {
        PageNumber = 0;
        LoadRandomPoem();
        // A close request that came while its message box stood ends the command here.
        if (ViewerClosing())
            return;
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
