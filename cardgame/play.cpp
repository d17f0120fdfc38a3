// The play operations of the game: turning the stock, lifting, dragging and dropping cards,
// moves by double click, the win and the helping-hand test.
#include "game.h"

#include "card.h"
#include "cardstack.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstdlib>

namespace {

// Skips empty rectangles: a drag straight across or straight down gives strips of zero width or
// height, e.g. dx of 0 makes a 0.
void Copy(wxDC& dest, int destX, int destY, int width, int height, wxDC& source, int sourceX, int sourceY)
{
    if (width <= 0 || height <= 0)
        return;
    dest.Blit(destX, destY, width, height, &source, sourceX, sourceY, wxCOPY, false);
}

} // namespace

CardStack* Game::FindStack(int x, int y)
{
    // Looks in the order stock, waste pile, foundations, columns; a point over a covered card of a
    // column finds nothing there, as only top cards count.
    for (int i = 0; i < STACK_COUNT; ++i) {
        CardStack* stack = StackInOrder(i);
        Card* card = stack->CardAt(x, y);
        if (card && card == stack->TopCard())
            return stack;
    }
    return nullptr;
}

void Game::TurnStock(wxDC& dc)
{
    // An empty stock turns nothing and logs no move.
    Card* card = m_stock->TakeTopCard();
    if (!card)
        return;
    m_stock->Redraw(dc);
    card->SetFace(FACE_UP);
    m_wastePile->AddCard(dc, card);
    DoMove(dc, m_stock, m_wastePile);
}

void Game::PickUpCard(wxDC& dc, int x, int y)
{
    CardStack* source = FindStack(x, y);
    if (!source)
        return;
    // Nothing is in the hand while the stock turns: the box of a full log takes the mouse, and
    // the release that follows must find nothing to put down.
    if (source == m_stock) {
        TurnStock(dc);
        return;
    }

    MakeDragImages(dc);
    m_dragSource = source;
    // The grab offset keeps the card where the pointer took it: card corner (112,2) pressed at
    // (130,20) gives (-18,-18), so pointer (140,30) puts the corner at (122,12).
    m_dragSource->TopCardPosition(&m_dragX, &m_dragY);
    m_grabX = m_dragX - x;
    m_grabY = m_dragY - y;

    wxMemoryDC behind(*m_behindImage);
    // The behind image must hold the table under the card from here on, as DragCard and EmptyHand
    // copy it back to the window.
    m_dragCard = m_dragSource->TakeTopCard(behind, m_dragX, m_dragY);
    wxMemoryDC picture(*m_dragImage);
    // The card's picture is drawn once here; each drag step only copies it.
    m_dragCard->Draw(picture, 0, 0);
}

void Game::DragCard(wxDC& dc, int x, int y)
{
    if (!m_dragSource)
        return;
    // How far the card's corner moves: with the earlier grab, pointer (145,25) after corner
    // (122,12) gives dx 5 and dy 1.
    const int dx = x + m_grabX - m_dragX;
    const int dy = y + m_grabY - m_dragY;
    const int X = m_dragX;
    const int Y = m_dragY;
    const int a = std::abs(dx);
    const int b = std::abs(dy);
    const int W = CARD_WIDTH;
    const int H = CARD_HEIGHT;

    wxMemoryDC behind(*m_behindImage);
    // At a card's width or height or more the old and new places do not overlap: the whole old
    // place is restored and the whole new one saved.
    if (a >= W || b >= H) {
        Copy(dc, X, Y, W, H, behind, 0, 0);
        Copy(behind, 0, 0, W, H, dc, X + dx, Y + dy);
    } else {
        const bool right = dx >= 0;
        const bool down = dy >= 0;

        // Give back to the window the strips of table that the card uncovers.
        const int sideX = right ? 0 : W - a;
        // With dx 5 and dy -3, right and up: the left strip 5 wide is given back, then the bottom
        // strip 3 high over the remaining width.
        Copy(dc, X + sideX, Y, a, H, behind, sideX, 0);
        const int endX = right ? a : 0;
        const int endY = down ? 0 : H - b;
        Copy(dc, X + endX, Y + endY, W - a, b, behind, endX, endY);

        // Move the table that stays under the card to its place relative to the new corner.
        {
            wxMemoryDC scratch(*m_scratchImage);
            // The table that stays covered, W-a by H-b, shifts by -dx and -dy within the behind
            // image: moving right and down, its part at (a,b) goes to (0,0).
            Copy(scratch, 0, 0, W - a, H - b, behind, right ? a : 0, down ? b : 0);
            Copy(behind, right ? 0 : a, down ? 0 : b, W - a, H - b, scratch, 0, 0);
        }

        // Save the strips of table that the card is about to cover.
        Copy(behind, right ? 0 : a, down ? H - b : 0, W - a, b, dc, right ? X + a : X, down ? Y + H : Y - b);
        // Both saving copies read the window before the card is drawn at its new place, so they
        // take table, not card; the side strip is read from the new rows, Y+dy.
        Copy(behind, right ? W - a : 0, 0, a, H, dc, right ? X + W : X - a, Y + dy);
    }

    // X and Y above kept the old corner for every copy; only now does the corner move.
    m_dragX += dx;
    m_dragY += dy;
    // The same memory DC now reads the card's picture instead of the behind image.
    behind.SelectObject(*m_dragImage);
    Copy(dc, m_dragX, m_dragY, W, H, behind, 0, 0);
}

bool Game::CanDropOn(int x, int y, CardStack* stack, Card* card)
{
    return stack->IsNear(x, y) && stack->AcceptsCard(card);
}

void Game::ReleaseCard(wxDC& dc, int x, int y)
{
    if (!m_dragSource)
        return;
    const int dropX = x + m_grabX;
    const int dropY = y + m_grabY;

    CardStack* best = nullptr;
    // Only a stack closer than 120 squared can win; as the test is strict, a tie keeps the earlier
    // stack, foundations before columns.
    int bestDistance = DROP_SEARCH_DISTANCE;
    // Starts at 2, skipping stock and waste pile, so cards land only on foundations and columns;
    // the source is a candidate, and dropping there puts the card back.
    for (int i = 2; i < STACK_COUNT; ++i) {
        CardStack* stack = StackInOrder(i);
        if (!CanDropOn(dropX, dropY, stack, m_dragCard))
            continue;
        const int distance = stack->DistanceTo(dropX, dropY);
        if (distance < bestDistance) {
            best = stack;
            bestDistance = distance;
        }
    }

    if (!best) {
        PutBackCard(dc);
        return;
    }
    // Kept before EmptyHand clears them.
    CardStack* source = m_dragSource;
    Card* card = m_dragCard;
    EmptyHand(dc);
    best->AddCard(dc, card);
    // A card dropped back on its own stack is no move.
    if (best != source)
        DoMove(dc, source, best);
}

void Game::PutBackCard(wxDC& dc)
{
    if (!m_dragSource)
        return;
    CardStack* source = m_dragSource;
    Card* card = m_dragCard;
    EmptyHand(dc);
    source->AddCard(dc, card);
}

void Game::EmptyHand(wxDC& dc)
{
    {
        wxMemoryDC behind(*m_behindImage);
        // Gives the window back the table under the card before any stack draws it.
        Copy(dc, m_dragX, m_dragY, CARD_WIDTH, CARD_HEIGHT, behind, 0, 0);
    }
    m_dragSource = nullptr;
    m_dragCard = nullptr;
}

void Game::DrawHand(wxDC& dc)
{
    if (!m_dragSource)
        return;
    wxMemoryDC picture(*m_dragImage);
    Copy(dc, m_dragX, m_dragY, CARD_WIDTH, CARD_HEIGHT, picture, 0, 0);
}

CardStack* Game::AutoMoveDestination(CardStack* source, Card* card)
{
    // An ace goes first to the foundation four places on, i+4, when foundation i already has a top
    // card of its suit and that one is empty and not the source.
    if (card->GetRank() == 1) {
        for (int i = 0; i < 4; ++i) {
            Card* top = m_foundationStacks[i]->TopCard();
            Foundation* beside = m_foundationStacks[i + 4];
            if (top && top->GetSuit() == card->GetSuit() && beside != source && beside->CardCount() == 0)
                return beside;
        }
    }
    if (CardStack* built = BuildingDestination(source, card))
        return built;
    // Last, any column that takes the card, an empty one included.
    for (Column* column : m_columnStacks) {
        if (column != source && column->AcceptsCard(card))
            return column;
    }
    return nullptr;
}

CardStack* Game::BuildingDestination(CardStack* source, Card* card)
{
    for (Foundation* foundation : m_foundationStacks) {
        if (foundation != source && foundation->AcceptsCard(card))
            return foundation;
    }
    for (Column* column : m_columnStacks) {
        // Only columns holding cards, so an empty column never counts as a building move, nor
        // turns the cursor into the hand.
        if (column != source && column->CardCount() > 0 && column->AcceptsCard(card))
            return column;
    }
    return nullptr;
}

void Game::AutoMove(wxDC& dc, int x, int y)
{
    CardStack* source = FindStack(x, y);
    if (!source)
        return;
    if (source == m_stock) {
        // A double click on the stock turns it as a single press does.
        PickUpCard(dc, x, y);
        return;
    }

    Card* card = source->TopCard();
    CardStack* dest = AutoMoveDestination(source, card);
    if (!dest)
        return;
    source->TakeTopCard(dc, 0, 0);
    dest->AddCard(dc, card);
    DoMove(dc, source, dest);
}

bool Game::HasWon()
{
    // Won once stock, waste pile and every column are empty; the foundations are not looked at.
    if (!m_playing || m_stock->CardCount() > 0 || m_wastePile->CardCount() > 0)
        return false;
    for (Column* column : m_columnStacks) {
        if (column->CardCount() > 0)
            return false;
    }

    // Counts the win and banks the score; as no game is then in play, later calls return false
    // until the next deal, so each win counts once.
    m_gamesWon = CappedSum(m_gamesWon, 1);
    EndGameInPlay();
    return true;
}

bool Game::CanMoveFrom(int x, int y)
{
    CardStack* source = FindStack(x, y);
    // The stock always shows the arrow: turning it is no building move.
    if (!source || source == m_stock)
        return false;

    return BuildingDestination(source, source->TopCard()) != nullptr;
}
