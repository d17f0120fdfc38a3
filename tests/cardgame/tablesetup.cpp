// Test helpers for laying out and looking at the card table.
#include "tablesetup.h"

#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "tablecolours.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/pen.h>

#include <algorithm>

// Lays out and reads back the table for tests, by the stack index of tablesetup.h: 0 is the stock,
// 1 the waste, 2 to 9 foundations 0 to 7, and 10 up the columns, so F(1), which is 3, gives
// foundation 1 and C(2), which is 12, gives column 2. TableSetup empties the stacks into a pool of
// loose cards that Put and Loose hand out and RefillStock gives back. FillLog plays real moves on
// a TableSurface so the game logs them, and ImageDifference compares the pictures these helpers
// lead to.
CardStack* StackAt(Game& game, int index)
{
    if (index == STOCK)
        return game.GetStock();
    if (index == WASTE)
        return game.GetWastePile();
    if (index < C(0))
        return game.GetFoundation(index - F(0));
    return game.GetColumn(index - C(0));
}

TableSurface::TableSurface(int width, int height)
    : m_bitmap(width, height)
{
    dc.SelectObject(m_bitmap);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*TableBrush());
    dc.DrawRectangle(0, 0, width, height);
    dc.SetFont(*wxTheFontList->FindOrCreateFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
}

wxImage TableSurface::Image()
{
    // The bitmap leaves the context while it is converted, and goes back in so that the surface
    // can still be drawn on afterwards.
    dc.SelectObject(wxNullBitmap);
    wxImage image = m_bitmap.ConvertToImage();
    dc.SelectObject(m_bitmap);
    return image;
}

TableHost::TableHost()
    : m_frame(new wxFrame(nullptr, -1, "table"))
{
    // The frame owns this window as its parent, so deleting the frame in the destructor deletes it
    // too.
    new wxWindow(m_frame, -1);
}

TableHost::~TableHost()
{
    delete m_frame;
}

TableSetup::TableSetup(Game& game)
    : m_game(game)
{
    CardStack* stock = StackAt(game, STOCK);
    stock->ClearStack();
    while (Card* card = stock->TakeTopCard())
        m_loose.push_back(card);
    // WASTE to C(9) covers the waste, indices 2 to 9 of the foundations and the ten columns.
    for (int i = WASTE; i <= C(9); ++i)
        StackAt(game, i)->ClearStack();
}

Card* TableSetup::Loose(int suit, int rank)
{
    // Only the first loose card of that suit and rank is taken.
    auto found = std::find_if(m_loose.begin(), m_loose.end(),
                              [&](Card* card) { return card->GetSuit() == suit && card->GetRank() == rank; });
    // A card already put or never loose gives null, and Put then adds nothing.
    if (found == m_loose.end())
        return nullptr;
    Card* card = *found;
    m_loose.erase(found);
    card->SetFace(FACE_UP);
    return card;
}

Card* TableSetup::Put(int stack, int suit, int rank)
{
    Card* card = Loose(suit, rank);
    if (card)
        StackAt(m_game, stack)->AddCard(card);
    return card;
}

int TableSetup::RefillStock()
{
    CardStack* stock = StackAt(m_game, STOCK);
    // Starts at the stock's own count and walks up its slots; a slot whose card a Put took away
    // ends the walk, so with slots 0 to 3 loose and slot 4's card on a column it returns 4.
    for (int slot = stock->CardCount(); slot < MAX_STACK_CARDS; ++slot) {
        auto found = std::find(m_loose.begin(), m_loose.end(), stock->CardInSlot(slot));
        if (found == m_loose.end())
            break;
        m_loose.erase(found);
        // Adding the card raises the count, so the next round checks the following slot.
        stock->AddCard(stock->CardInSlot(slot));
    }
    return stock->CardCount();
}

void FillLog(Game& game, int from, int to, int moves)
{
    TableSurface surface;
    while (game.GetLogPosition() < moves) {
        const int before = game.GetLogPosition();
        int x, y;
        StackAt(game, from)->TopCardPosition(&x, &y);
        // Ten pixels inside the top card's corner is a point on that card for PickUpCard and
        // ReleaseCard.
        game.PickUpCard(surface.dc, x + 10, y + 10);
        StackAt(game, to)->TopCardPosition(&x, &y);
        game.ReleaseCard(surface.dc, x + 10, y + 10);
        // A move the log did not take would repeat forever, so the loop stops there.
        if (game.GetLogPosition() == before)
            return;
        // The card goes back the other way next, so both stacks keep taking it.
        std::swap(from, to);
    }
}

std::string ImageDifference(const wxImage& actual, const wxImage& expected)
{
    if (actual.GetSize() != expected.GetSize())
        return "sizes differ";
    const int width = actual.GetWidth();
    // wxImage data holds three bytes per pixel, red, green and blue.
    const int size = width * actual.GetHeight() * 3;
    const unsigned char* a = actual.GetData();
    const unsigned char* e = expected.GetData();
    for (int i = 0; i < size; ++i) {
        if (a[i] != e[i]) {
            // With width 10, byte 35 is pixel 11, reported as (1, 1).
            const int pixel = i / 3;
            return "first difference at (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) + ")";
        }
    }
    return "";
}
