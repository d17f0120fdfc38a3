// The card stacks: the common stack, the stock, the waste pile, foundations and columns.
#include "cardstack.h"

#include "card.h"
#include "messagebox.h"
#include "random.h"
#include "tablecolours.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/string.h>
#include <wx/window.h>

namespace {

// Exposure is tested on a place larger than a card so that every card touching the damage is drawn.
const int EXPOSURE_WIDTH = 60;
const int EXPOSURE_HEIGHT = 200;

// The stock's count goes right of its 50-wide card, 35 down.
const int COUNT_X = 55;
const int COUNT_Y = 35;

const int COLUMN_STEP = 12;

const int WASTE_STEP = 19;
// After 32 cards to a row the next row starts 23 lower: index 40 lies at left + 19 × 8, top + 23.
const int WASTE_ROW_LENGTH = 32;
const int WASTE_ROW_SPACING = 23;

// The table is taken as the first child of the app's top window; null when there is no app, top
// window or child.
wxWindow* CardTableWindow()
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top || top->GetChildren().IsEmpty())
        return nullptr;
    return top->GetChildren().GetFirst()->GetData();
}

// Where card `index` of a waste pile at (left, top) lies: 32 cards to a row, the second row below.
void WastePlace(int left, int top, int index, int* x, int* y)
{
    if (index < WASTE_ROW_LENGTH) {
        *x = left + WASTE_STEP * index;
        *y = top;
        return;
    }
    *x = left + WASTE_STEP * (index - WASTE_ROW_LENGTH);
    *y = top + WASTE_ROW_SPACING;
}

} // namespace

// The slots start null; m_topIndex is the top card's slot, −1 when empty.
CardStack::CardStack(int x, int y, int dx, int dy)
    : m_x(x)
    , m_y(y)
    , m_dx(dx)
    , m_dy(dy)
    , m_cards()
    , m_topIndex(-1)
{
}

CardStack::~CardStack() = default;

void CardStack::ClearStack()
{
    // Only the count resets; the pointers stay in their slots, which Pack relies on.
    m_topIndex = -1;
}

void CardStack::Redraw(wxDC& dc)
{
    wxWindow* table = CardTableWindow();
    if (!table)
        return;

    // Only a repaint of the table limits drawing; any other context shows the stack as it now is.
    bool painting = dynamic_cast<wxPaintDC*>(&dc) && dc.GetWindow() == table;
    auto passes = [&](int x, int y) { return !painting || table->IsExposed(x, y, EXPOSURE_WIDTH, EXPOSURE_HEIGHT); };

    if (m_topIndex < 0) {
        if (passes(m_x, m_y))
            Card::DrawEmptySlot(dc, m_x, m_y);
        return;
    }
    // Without an offset only the top card can show.
    if (m_dx == 0 && m_dy == 0) {
        if (passes(m_x, m_y))
            m_cards[m_topIndex]->Draw(dc, m_x, m_y);
        return;
    }
    for (int i = 0; i <= m_topIndex; ++i) {
        int x = m_x + i * m_dx;
        int y = m_y + i * m_dy;
        if (passes(x, y))
            m_cards[i]->Draw(dc, x, y);
    }
}

// Steps back from the top card by the offset, so the uppermost card under the point wins. Bounds
// are inclusive: with three cards in a column at y 100 the top one spans 124 to 194, so y 120 hits
// the card at 112.
Card* CardStack::CardAt(int x, int y)
{
    int px, py;
    TopCardPosition(&px, &py);
    for (int i = m_topIndex; i >= 0; --i) {
        if (px <= x && x <= px + CARD_WIDTH && py <= y && y <= py + CARD_HEIGHT)
            return m_cards[i];
        px -= m_dx;
        py -= m_dy;
    }
    return nullptr;
}

void CardStack::CardPosition(Card* card, int* x, int* y)
{
    for (int i = 0; i <= m_topIndex; ++i) {
        if (m_cards[i] == card) {
            *x = m_x + i * m_dx;
            *y = m_y + i * m_dy;
            return;
        }
    }
    *x = m_x;
    *y = m_y;
}

void CardStack::TopCardPosition(int* x, int* y)
{
    if (m_topIndex < 0) {
        *x = m_x;
        *y = m_y;
        return;
    }
    *x = m_x + m_topIndex * m_dx;
    *y = m_y + m_topIndex * m_dy;
}

bool CardStack::Holds(Card* card)
{
    for (int i = 0; i <= m_topIndex; ++i) {
        if (m_cards[i] == card)
            return true;
    }
    return false;
}

Card* CardStack::TakeTopCard(wxDC& dc, int xOffset, int yOffset)
{
    int px, py;
    // Read before removal, since taking moves the top.
    TopCardPosition(&px, &py);
    Card* card = TakeTopCard();
    if (!card)
        return nullptr;

    // Erase, then draw the new top: in a fanned stack the erased area covers part of the card
    // beneath.
    card->Erase(dc, px - xOffset, py - yOffset);
    int qx, qy;
    TopCardPosition(&qx, &qy);
    if (m_topIndex < 0)
        Card::DrawEmptySlot(dc, qx - xOffset, qy - yOffset);
    else
        m_cards[m_topIndex]->Draw(dc, qx - xOffset, qy - yOffset);
    return card;
}

// Refuses every card; Pack and WastePile keep this.
bool CardStack::AcceptsCard(Card*)
{
    return false;
}

void CardStack::AddCard(Card* card)
{
    if (!card)
        return;
    // Every card lies in one stack at a time, so this only guards the slots against a faulty caller.
    if (m_topIndex + 1 >= MAX_STACK_CARDS)
        return;
    m_cards[++m_topIndex] = card;
}

void CardStack::AddCard(wxDC& dc, Card* card)
{
    if (!card)
        return;
    AddCard(card);
    int x, y;
    TopCardPosition(&x, &y);
    card->Draw(dc, x, y);
}

Card* CardStack::TopCard()
{
    if (m_topIndex < 0)
        return nullptr;
    return m_cards[m_topIndex];
}

Card* CardStack::TakeTopCard()
{
    if (m_topIndex < 0)
        return nullptr;
    return m_cards[m_topIndex--];
}

int CardStack::DistanceTo(int x, int y)
{
    int px, py;
    TopCardPosition(&px, &py);
    // Squared distance, enough for comparing: points 3 and 4 apart give 25.
    return (px - x) * (px - x) + (py - y) * (py - y);
}

bool CardStack::IsNear(int x, int y)
{
    int px, py;
    TopCardPosition(&px, &py);
    return px - CARD_WIDTH <= x && x <= px + CARD_WIDTH && py - CARD_HEIGHT <= y && y <= py + CARD_HEIGHT;
}

Foundation::Foundation(int x, int y)
    : CardStack(x, y, 0, 0)
{
}

Foundation::~Foundation() = default;

bool Foundation::AcceptsCard(Card* card)
{
    if (!card)
        return false;
    Card* top = TopCard();
    // An empty foundation takes only an ace, then the same suit one rank up, so a king ends it.
    if (!top)
        return card->GetRank() == 1;
    return card->GetSuit() == top->GetSuit() && card->GetRank() == top->GetRank() + 1;
}

Column::Column(int x, int y)
    : CardStack(x, y, 0, COLUMN_STEP)
{
}

Column::~Column() = default;

bool Column::AcceptsCard(Card* card)
{
    if (!card)
        return false;
    Card* top = TopCard();
    // An empty column takes any card; otherwise the same suit one rank lower, such as the 7 of
    // hearts on the 8.
    if (!top)
        return true;
    return card->GetSuit() == top->GetSuit() && card->GetRank() == top->GetRank() - 1;
}

Pack::Pack(int x, int y)
    : CardStack(x, y, 0, 0)
{
    // i / 2 + 1 gives two of each value: slots 0 and 1 both hold the ace of clubs.
    for (int i = 0; i < MAX_STACK_CARDS; ++i)
        m_cards[i] = new Card(i / 2 + 1, FACE_DOWN);
    m_topIndex = MAX_STACK_CARDS - 1;
}

Pack::~Pack()
{
    // Deletes all 104, including cards other stacks hold, since taking leaves each in its slot.
    for (Card* card : m_cards)
        delete card;
}

void Pack::ClearStack()
{
    // Taking a card leaves it in its slot, so every card of the game is still here.
    m_topIndex = MAX_STACK_CARDS - 1;
}

void Pack::Redraw(wxDC& dc)
{
    CardStack::Redraw(dc);
    // The blanks paint over the digits of a longer earlier count.
    wxString count = wxString::Format("%d  ", m_topIndex + 1);
    dc.SetBackgroundMode(wxSOLID);
    dc.SetTextBackground(*TableColour());
    dc.SetTextForeground(*TextColour());
    dc.DrawText(count, m_x + COUNT_X, m_y + COUNT_Y);
}

void Pack::AddCard(Card* card)
{
    if (!card)
        return;
    // Only the card just above the top, the last one taken, comes back; any other leaves the count
    // unchanged, which Game::Undo detects.
    int slot = m_topIndex + 1;
    if (slot < MAX_STACK_CARDS && m_cards[slot] == card)
        m_topIndex = slot;
    else
        PatienceMessageBox("Pack::AddCard() Undo error", "Quarrendale: Warning", wxOK | wxICON_EXCLAMATION);
    card->SetFace(FACE_DOWN);
}

void Pack::AddCard(wxDC& dc, Card* card)
{
    if (!card)
        return;
    AddCard(card);
    Redraw(dc);
}

void Pack::Shuffle()
{
    // Slots from n up keep the dealt cards untouched.
    int n = m_topIndex + 1;
    if (n <= 0)
        return;

    Card* shuffled[MAX_STACK_CARDS] = {};
    for (int i = 0; i < n; ++i) {
        int r = PatienceRandom() % n;
        // Probes down, wrapping to n − 1; a free place exists since only i of n are taken.
        while (shuffled[r]) {
            if (--r < 0)
                r = n - 1;
        }
        m_cards[i]->SetFace(FACE_DOWN);
        shuffled[r] = m_cards[i];
        // Emptied so the second pass finds all n slots free.
        m_cards[i] = nullptr;
    }
    for (int i = 0; i < n; ++i) {
        int r = PatienceRandom() % n;
        while (m_cards[r]) {
            if (++r >= n)
                r = 0;
        }
        m_cards[r] = shuffled[i];
    }
}

WastePile::WastePile(int x, int y)
    : CardStack(x, y, WASTE_STEP, 0)
{
}

WastePile::~WastePile() = default;

// No exposure test here; the second row, drawn after the first, overlaps the first row's lower
// part.
void WastePile::Redraw(wxDC& dc)
{
    if (m_topIndex < 0) {
        Card::DrawEmptySlot(dc, m_x, m_y);
        return;
    }
    for (int i = 0; i <= m_topIndex; ++i) {
        int x, y;
        WastePlace(m_x, m_y, i, &x, &y);
        m_cards[i]->Draw(dc, x, y);
    }
}

void WastePile::TopCardPosition(int* x, int* y)
{
    if (m_topIndex < 0) {
        *x = m_x;
        *y = m_y;
        return;
    }
    WastePlace(m_x, m_y, m_topIndex, x, y);
}

Card* WastePile::TakeTopCard(wxDC& dc, int xOffset, int yOffset)
{
    if (m_topIndex < WASTE_ROW_LENGTH)
        return CardStack::TakeTopCard(dc, xOffset, yOffset);

    int px, py;
    TopCardPosition(&px, &py);
    Card* card = CardStack::TakeTopCard();
    int n = m_topIndex;
    int left = px - xOffset;
    int top = py - yOffset;

    card->Erase(dc, left, top);
    // Clipping keeps the redrawn first-row cards off the second-row cards beside the gap.
    dc.SetClippingRegion(left, top, CARD_WIDTH, CARD_HEIGHT);
    // The removed card covered the lower part of its own first-row column and the next two.
    int first = n - (WASTE_ROW_LENGTH - 1);
    for (int j = first; j <= first + CARD_WIDTH / m_dx; ++j) {
        // Near the row's end columns run out: n = 62 gives first 31, so only column 31 is drawn.
        if (j < WASTE_ROW_LENGTH)
            m_cards[j]->Draw(dc, m_x + m_dx * j - xOffset, m_y - yOffset);
    }
    // A new top still in the second row lies one step left and goes over the first row, as in
    // Redraw.
    if (n >= WASTE_ROW_LENGTH)
        m_cards[n]->Draw(dc, left - m_dx, top);
    dc.DestroyClippingRegion();
    return card;
}
