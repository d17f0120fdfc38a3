// Playing cards: their values, their two shared images and how a face, a back and an empty place look.
#include "card.h"

#include "messagebox.h"
#include "tablecolours.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <algorithm>

#include "cardpictures.xpm"
#include "cardsymbols.xbm"

namespace {

// The one-bit sheet all symbols are cut from; the XBM bits are read at this size and depth 1.
const int SYMBOLS_WIDTH = 79;
const int SYMBOLS_HEIGHT = 50;

// Where each symbol lies on the sheet: small signs, turned signs, pips and turned pips indexed by
// suit, then rank marks by rank minus one. Thirteen ranks take 13 × 6 = 78 of the 79 columns, and
// the turned ranks end at 43 + 7 = 50, the sheet's height.
const int SMALL_SIGN_SIZE = 7;
const int SMALL_SIGN_TURNED_Y = 7;
const int PIP_SIZE = 11;
const int PIP_Y = 14;
const int PIP_TURNED_Y = 25;
const int RANK_WIDTH = 6;
const int RANK_HEIGHT = 7;
const int RANK_Y = 36;
const int RANK_TURNED_Y = 43;

// Jack, queen and king pictures sit side by side at x = 40 × (rank − 11), so the king starts at
// 80.
const int PICTURE_WIDTH = 40;
const int PICTURE_HEIGHT = 45;

const double CARD_RADIUS = 4.0;
// The back's panel leaves 4 pixels on each side: 4 + 42 + 4 = 50 and 4 + 62 + 4 = 70, the card's
// size.
const int PANEL_INSET = 4;
const int PANEL_WIDTH = 42;
const int PANEL_HEIGHT = 62;
const double PANEL_RADIUS = 2.0;
const int HATCH_STEP = 8;

// Pip columns: a pip 11 wide at 7 or at 32 leaves 7 pixels to the card's side, and 20 is (50 − 11)
// / 2 rounded up.
const int PIP_LEFT = 7;
const int PIP_CENTRE = 20;
const int PIP_RIGHT = 32;

struct PipPlace {
    int x;
    int y;
};

// Upright places take the sheet's upright pip row and turned ones its turned row; only the first
// uprightCount and turnedCount places are used.
struct PipLayout {
    PipPlace upright[5];
    int uprightCount;
    PipPlace turned[5];
    int turnedCount;
};

const int L = PIP_LEFT;
const int C = PIP_CENTRE;
const int R = PIP_RIGHT;

// Ranks 1 to 10; top-left corners of the large pips relative to the card.
const PipLayout PIP_LAYOUTS[10] = {
    {{{C, 30}}, 1, {}, 0},
    {{{C, 12}}, 1, {{C, 47}}, 1},
    {{{C, 12}, {C, 30}}, 2, {{C, 47}}, 1},
    {{{L, 12}, {R, 12}}, 2, {{L, 47}, {R, 47}}, 2},
    {{{L, 12}, {R, 12}, {C, 30}}, 3, {{L, 47}, {R, 47}}, 2},
    {{{L, 12}, {L, 30}, {R, 12}, {R, 30}}, 4, {{L, 47}, {R, 47}}, 2},
    {{{L, 12}, {L, 30}, {R, 12}, {R, 30}, {C, 21}}, 5, {{L, 47}, {R, 47}}, 2},
    {{{L, 12}, {L, 30}, {R, 12}, {R, 30}, {C, 21}}, 5, {{L, 47}, {R, 47}, {C, 38}}, 3},
    {{{L, 11}, {L, 23}, {R, 11}, {R, 23}, {C, 18}}, 5, {{L, 35}, {L, 47}, {R, 35}, {R, 47}}, 4},
    {{{L, 11}, {L, 23}, {R, 11}, {R, 23}, {C, 18}}, 5, {{L, 35}, {L, 47}, {R, 35}, {R, 47}, {C, 41}}, 5},
};

// Made by the first Card constructed and shared by all cards after it; null until then.
wxBitmap* CardSymbols = nullptr;
wxBitmap* CardPictures = nullptr;
// The one-bit symbols inked in black and in red: a one-bit copy would ignore the text colours.
wxBitmap* BlackSymbols = nullptr;
wxBitmap* RedSymbols = nullptr;

// Dark pixels take the ink and all others turn white, so the colour is baked into the bitmap and a
// plain copy shows it. The caller owns the result.
wxBitmap* InkedSymbols(const wxImage& symbols, const wxColour& ink)
{
    wxImage image(symbols.GetWidth(), symbols.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            bool isInk = symbols.GetRed(x, y) < 128;
            if (isInk)
                image.SetRGB(x, y, ink.Red(), ink.Green(), ink.Blue());
            else
                image.SetRGB(x, y, 255, 255, 255);
        }
    }
    return new wxBitmap(image, 24);
}

// Each image is made only while its pointer is null, so every Card constructor can call this. A
// failed load still leaves a non-null bitmap, so its message shows once; the inked symbols then
// stay null and DrawFace draws no symbols.
void MakeImages()
{
    if (!CardSymbols) {
        CardSymbols = new wxBitmap(reinterpret_cast<const char*>(cardsymbols_bits), SYMBOLS_WIDTH, SYMBOLS_HEIGHT, 1);
        if (CardSymbols->IsOk()) {
            wxImage symbols = CardSymbols->ConvertToImage();
            BlackSymbols = InkedSymbols(symbols, *wxBLACK);
            RedSymbols = InkedSymbols(symbols, *wxRED);
        } else {
            PatienceMessageBox("Failed to load bitmap CardSymbols", "Error", wxOK | wxCENTRE);
        }
    }
    if (!CardPictures) {
        CardPictures = new wxBitmap(cardpictures_xpm);
        if (!CardPictures->IsOk())
            PatienceMessageBox("Failed to load bitmap CardPictures", "Error", wxOK | wxCENTRE);
    }
}

// Cards are drawn without smoothing while this lives. Smoothed edges blend with what lies below, so a
// card drawn again over itself, as every repaint after a take does, would come out darker at its corners.
class CrispDrawing {
public:
    // With no graphics context behind the DC nothing is saved or changed, and the destructor does
    // nothing either.
    explicit CrispDrawing(wxDC& dc)
        : m_context(dc.GetGraphicsContext())
        , m_smoothing(wxANTIALIAS_NONE)
    {
        if (!m_context)
            return;
        // The library's own note of the mode need not match the context's, so setting the noted
        // mode back could leave later text on the context unsmoothed; the saved state is exact.
        m_smoothing = m_context->GetAntialiasMode();
        m_context->PushState();
        m_context->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    // Undoes the constructor's steps in reverse: mode first, then the pushed state.
    ~CrispDrawing()
    {
        if (!m_context)
            return;
        m_context->SetAntialiasMode(m_smoothing);
        m_context->PopState();
    }
    // A copy would restore and pop the same state twice.
    CrispDrawing(const CrispDrawing&) = delete;
    CrispDrawing& operator=(const CrispDrawing&) = delete;

private:
    wxGraphicsContext* m_context;
    wxAntialiasMode m_smoothing;
};

bool IsBlackSuit(int suit)
{
    return suit == CLUBS || suit == SPADES;
}

// Cross-diagonal lines through the back's panel, cut to its inside so they never leave it.
void DrawHatch(wxDC& dc, int left, int top, int width, int height)
{
    int right = left + width - 1;
    int bottom = top + height - 1;
    // Lines x - y = k run down to the right, lines x + y = k down to the left.
    for (int k = left - bottom; k <= right - top; ++k) {
        // Keeps every eighth line, counted from the one through the top-left corner, k = left −
        // top; the remainder is zero only on multiples of 8, on either side of it.
        if ((k - left + top) % HATCH_STEP != 0)
            continue;
        // Where x − y = k enters and leaves the box: for the back's box (left 5, top 5, right 44,
        // bottom 64), k = 0 runs from x 5 to 44. The end point passed lies one step further, since
        // DrawLine leaves its end point undrawn.
        int x0 = std::max(left, top + k);
        int x1 = std::min(right, bottom + k);
        if (x0 <= x1)
            dc.DrawLine(x0, x0 - k, x1 + 1, x1 - k + 1);
    }
    // The falling family x + y = k, anchored at k = left + top, clipped and extended the same way.
    for (int k = left + top; k <= right + bottom; ++k) {
        if ((k - left - top) % HATCH_STEP != 0)
            continue;
        int x0 = std::max(left, k - bottom);
        int x1 = std::min(right, k - top);
        if (x0 <= x1)
            dc.DrawLine(x0, k - x0, x1 + 1, k - x1 - 1);
    }
}

void DrawBack(wxDC& dc, int x, int y)
{
    int left = x + PANEL_INSET;
    int top = y + PANEL_INSET;
    dc.SetBackground(*wxRED_BRUSH);
    dc.SetBackgroundMode(wxSOLID);

    dc.SetBrush(*wxRED_BRUSH);
    // Fill, hatch one pixel inside the border, then outline again with a hollow brush so the
    // border lies over the line ends; the pen is Draw's black one.
    dc.DrawRoundedRectangle(left, top, PANEL_WIDTH, PANEL_HEIGHT, PANEL_RADIUS);
    DrawHatch(dc, left + 1, top + 1, PANEL_WIDTH - 2, PANEL_HEIGHT - 2);

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRoundedRectangle(left, top, PANEL_WIDTH, PANEL_HEIGHT, PANEL_RADIUS);
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(wxTheColourDatabase->Find("BLACK"), wxBRUSHSTYLE_CROSSDIAG_HATCH));
}

void DrawFace(wxDC& dc, int x, int y, int suit, int rank)
{
    bool black = IsBlackSuit(suit);
    dc.SetTextBackground(*wxWHITE);
    dc.SetTextForeground(black ? *wxBLACK : *wxRED);

    wxBitmap* symbols = black ? BlackSymbols : RedSymbols;
    // The text colours are set even when nothing else is drawn. Missing images, or a suit or rank
    // out of range as on a card built from an invalid value, leave just the white card.
    if (!symbols || suit < CLUBS || suit > SPADES || rank < 1 || rank > 13)
        return;

    wxMemoryDC source;
    source.SelectObjectAsSource(*symbols);

    // A queen of hearts reads its rank at x = 6 × 11 = 66 and its sign at x = 7 × 2 = 14.
    int rankX = RANK_WIDTH * (rank - 1);
    int signX = SMALL_SIGN_SIZE * suit;
    // Plain copies with no mask, so each symbol's white background lands on the white card; the
    // turned rank ends at 41 + 6 = 47 across, 3 from the right edge.
    dc.Blit(x + 3, y + 3, RANK_WIDTH, RANK_HEIGHT, &source, rankX, RANK_Y, wxCOPY, false);
    dc.Blit(x + 41, y + 59, RANK_WIDTH, RANK_HEIGHT, &source, rankX, RANK_TURNED_Y, wxCOPY, false);
    dc.Blit(x + 11, y + 3, SMALL_SIGN_SIZE, SMALL_SIGN_SIZE, &source, signX, 0, wxCOPY, false);
    dc.Blit(x + 33, y + 59, SMALL_SIGN_SIZE, SMALL_SIGN_SIZE, &source, signX, SMALL_SIGN_TURNED_Y, wxCOPY, false);

    int pipX = PIP_SIZE * suit;
    // A three, for instance, gets upright pips at (20, 12) and (20, 30) and a turned one at (20,
    // 47).
    if (rank <= 10) {
        const PipLayout& layout = PIP_LAYOUTS[rank - 1];
        for (int i = 0; i < layout.uprightCount; ++i)
            dc.Blit(x + layout.upright[i].x, y + layout.upright[i].y, PIP_SIZE, PIP_SIZE, &source, pipX, PIP_Y, wxCOPY,
                    false);
        for (int i = 0; i < layout.turnedCount; ++i)
            dc.Blit(x + layout.turned[i].x, y + layout.turned[i].y, PIP_SIZE, PIP_SIZE, &source, pipX, PIP_TURNED_Y,
                    wxCOPY, false);
        return;
    }

    if (CardPictures && CardPictures->IsOk()) {
        source.SelectObjectAsSource(*CardPictures);
        dc.Blit(x + 5, y + 12, PICTURE_WIDTH, PICTURE_HEIGHT, &source, PICTURE_WIDTH * (rank - 11), 0, wxCOPY,
                false);
        // The two court pips come from the symbol sheet again.
        source.SelectObjectAsSource(*symbols);
    }
    dc.Blit(x + 32, y + 14, PIP_SIZE, PIP_SIZE, &source, pipX, PIP_Y, wxCOPY, false);
    dc.Blit(x + 7, y + 44, PIP_SIZE, PIP_SIZE, &source, pipX, PIP_TURNED_Y, wxCOPY, false);
}

} // namespace

Card::Card(int value, int face)
    : m_suit(0)
    , m_rank(0)
    , m_colour(0)
    , m_valid(false)
    , m_face(face)
{
    MakeImages();
    // An out-of-range value leaves suit 0, rank 0 and m_valid false, so its face draws blank.
    if (value < 1 || value > 52)
        return;
    // Value 27 gives suit 26 / 13 = 2, hearts, and rank 26 % 13 + 1 = 1, an ace.
    m_suit = (value - 1) / 13;
    m_colour = IsBlackSuit(m_suit) ? 1 : 0;
    m_rank = (value - 1) % 13 + 1;
    m_valid = true;
}

Card::~Card() = default;

void Card::Draw(wxDC& dc, int x, int y)
{
    CrispDrawing crisp(dc);
    // DrawBack changes the background brush; it is put back at the end.
    wxBrush background = dc.GetBackground();

    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRoundedRectangle(x, y, CARD_WIDTH, CARD_HEIGHT, CARD_RADIUS);

    if (m_face == FACE_DOWN)
        DrawBack(dc, x, y);
    else
        DrawFace(dc, x, y, m_suit, m_rank);

    dc.SetBackground(background);
}

void Card::Erase(wxDC& dc, int x, int y)
{
    CrispDrawing crisp(dc);
    // Pen and brush both in the table's colour; the square rectangle covers the rounded corners
    // too.
    dc.SetPen(*wxThePenList->FindOrCreatePen(*TableColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*TableBrush());
    dc.DrawRectangle(x, y, CARD_WIDTH, CARD_HEIGHT);
}

void Card::DrawEmptySlot(wxDC& dc, int x, int y)
{
    CrispDrawing crisp(dc);
    dc.SetPen(*wxThePenList->FindOrCreatePen(*TextColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*TableBrush());
    dc.DrawRoundedRectangle(x, y, CARD_WIDTH, CARD_HEIGHT, CARD_RADIUS);
}
