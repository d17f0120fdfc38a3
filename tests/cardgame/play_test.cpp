// Card play: finding stacks, lifting, dropping, dragging by pixels, moves by double click, the win.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "tablecolours.h"
#include "tablesetup.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/pen.h>

#include <vector>

namespace {

// One card to lay: the stack index, the suit, and the rank from 1 for an ace up to 13.
struct Placement {
    int stack;
    int suit;
    int rank;
};

// Court cards that take none of the low cards the cases move.
const Placement FILLERS[COLUMN_COUNT] = {
    {C(0), CLUBS, 13},  {C(1), DIAMONDS, 13}, {C(2), HEARTS, 13}, {C(3), SPADES, 13},   {C(4), CLUBS, 12},
    {C(5), DIAMONDS, 12}, {C(6), HEARTS, 12}, {C(7), SPADES, 12}, {C(8), CLUBS, 11}, {C(9), DIAMONDS, 11},
};

// Each test gets a TableHost, a surface whose dc the play calls draw on, and a Game built from
// three zeros.
class PlayTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    CardStack* Stack(int index) { return StackAt(game, index); }
    // An ASSERT failure here returns only from this helper, so the calling test carries on after
    // the failed placement.
    void Lay(TableSetup& setup, const std::vector<Placement>& placements)
    {
        for (const Placement& p : placements)
            ASSERT_NE(setup.Put(p.stack, p.suit, p.rank), nullptr);
    }
    // Lays every filler except the one on stack except; the default of -1 matches no stack.
    void FillColumns(TableSetup& setup, int except = -1)
    {
        for (const Placement& p : FILLERS) {
            if (p.stack != except)
                setup.Put(p.stack, p.suit, p.rank);
        }
    }
    // A point on the top card of the stack at index, (10, 10) inside its corner.
    wxPoint OnTop(int index)
    {
        int x, y;
        Stack(index)->TopCardPosition(&x, &y);
        return wxPoint(x + 10, y + 10);
    }

    TableHost host;
    TableSurface table;
    // A freshly dealt game: the stock holds 64 cards and each column holds DEAL_ROWS cards.
    Game game{0, 0, 0};
};

// Only the stock or a top card counts as a hit; a covered card, an empty foundation and bare table
// give null.
TEST_F(PlayTest, FindStackTakesOnlyATopCard)
{
    EXPECT_EQ(game.FindStack(STOCK_X + 25, STOCK_Y + 35), Stack(STOCK));
    const wxPoint top = OnTop(C(0));
    EXPECT_EQ(game.FindStack(top.x, top.y), Stack(C(0)));
    // The bottom card of column 0 shows only its upper 12 rows.
    EXPECT_EQ(game.FindStack(COLUMN_X + 5, COLUMN_Y + 5), nullptr);
    EXPECT_EQ(game.FindStack(FOUNDATION_X + 5, FOUNDATION_Y + 5), nullptr);
    EXPECT_EQ(game.FindStack(300, 450), nullptr);
}

// The press turns a card and logs it but lifts nothing, so the drag and release that follow change
// nothing.
TEST_F(PlayTest, APressOnTheStockTurnsOneCardAndLiftsNothing)
{
    game.PickUpCard(table.dc, STOCK_X + 10, STOCK_Y + 10);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 1);
    EXPECT_EQ(game.GetLogPosition(), 1);
    EXPECT_EQ(game.GetDragCard(), nullptr);

    game.DragCard(table.dc, 200, 200);
    game.ReleaseCard(table.dc, 200, 200);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 1);
    EXPECT_EQ(game.GetLogPosition(), 1);
}

TEST_F(PlayTest, APressOnACoveredCardLiftsNothing)
{
    // This point lies on column 0's bottom card, which is covered after the deal, so nothing lifts
    // and the column keeps DEAL_ROWS cards.
    game.PickUpCard(table.dc, COLUMN_X + 5, COLUMN_Y + 5);
    EXPECT_EQ(game.GetDragCard(), nullptr);
    EXPECT_EQ(Stack(C(0))->CardCount(), DEAL_ROWS);
}

// The two of hearts is lifted from column 5 and released with its corner at the drop point.
TEST_F(PlayTest, ReleaseChoosesTheNearestAcceptingStack)
{
    struct Case {
        const char* name;
        std::vector<Placement> placements;
        bool fillSource;
        wxPoint drop;
        int expected;
    };
    // expected equal to source means that no other stack takes the card and it goes back.
    const int source = C(5);
    // The cases bound the reach: a column is near while the drop corner lies within 50 pixels
    // across or 70 below, and ties go to a foundation before a column and to the lower index
    // first.
    const Case cases[] = {
        {"foundation wins a tie with a column", {{F(4), HEARTS, 1}, {C(0), HEARTS, 3}}, true, {83, 8}, F(4)},
        {"lower column wins a tie", {{C(1), HEARTS, 3}, {C(2), HEARTS, 3}}, true, {190, 14}, C(1)},
        {"lower foundation wins a tie", {{F(0), HEARTS, 1}, {F(1), HEARTS, 1}}, true, {2, 38}, F(0)},
        {"50 pixels to the right is near", {{C(9), HEARTS, 3}}, true, {630, 14}, C(9)},
        {"51 pixels to the right is too far", {{C(9), HEARTS, 3}}, true, {631, 14}, source},
        {"50 pixels to the left is near", {{C(9), HEARTS, 3}}, true, {530, 14}, C(9)},
        {"51 pixels to the left is too far", {{C(9), HEARTS, 3}}, true, {529, 14}, source},
        {"70 pixels below is near", {{C(9), HEARTS, 3}}, true, {580, 84}, C(9)},
        {"71 pixels below is too far", {{C(9), HEARTS, 3}}, true, {580, 85}, source},
        {"nothing takes it at its own place", {}, true, {372, 14}, source},
        {"its own empty column takes it back", {}, false, {372, 2}, source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game fresh(0, 0, 0);
        TableSetup setup(fresh);
        for (const Placement& p : FILLERS) {
            // With fillSource false column 5 is empty until the two is laid, so lifting the two
            // empties its own column.
            if (c.fillSource || p.stack != source)
                setup.Put(p.stack, p.suit, p.rank);
        }
        for (const Placement& p : c.placements)
            ASSERT_NE(setup.Put(p.stack, p.suit, p.rank), nullptr);
        Card* moving = setup.Put(source, HEARTS, 2);

        int x, y;
        StackAt(fresh, source)->TopCardPosition(&x, &y);
        fresh.PickUpCard(table.dc, x + 10, y + 10);
        ASSERT_EQ(fresh.GetDragCard(), moving);
        // Picked up 10,10 inside its corner and released at drop plus 10,10, the card's corner
        // lands exactly on c.drop.
        fresh.ReleaseCard(table.dc, c.drop.x + 10, c.drop.y + 10);

        EXPECT_EQ(StackAt(fresh, c.expected)->TopCard(), moving);
        EXPECT_EQ(fresh.GetDragCard(), nullptr);
        // A card that goes back to its source logs no move.
        EXPECT_EQ(fresh.GetLogPosition(), c.expected == source ? 0 : 1);
    }
}

TEST_F(PlayTest, DoubleClickSendsTheCardByTheRulesInOrder)
{
    struct Case {
        const char* name;
        bool fill;
        std::vector<Placement> placements;
        int clicked;
        int expected; // -1: the card stays
    };
    // An ace goes to the foundation paired with the one holding its suit (F(0) with F(4) here),
    // else to the first empty foundation; other cards try a foundation, then a column with cards,
    // then the first empty column.
    const Case cases[] = {
        {"ace goes beside its suit", false, {{F(0), HEARTS, 1}, {C(0), HEARTS, 1}}, C(0), F(4)},
        {"ace goes to the first empty foundation when beside is taken", false,
         {{F(0), HEARTS, 1}, {F(4), SPADES, 1}, {C(0), HEARTS, 1}}, C(0), F(1)},
        {"ace alone on a foundation moves beside itself", false, {{F(0), HEARTS, 1}}, F(0), F(4)},
        {"ace beside moves to the first empty foundation", false, {{F(4), HEARTS, 1}}, F(4), F(0)},
        {"foundation before a column", false, {{F(2), HEARTS, 1}, {C(3), HEARTS, 3}, {C(0), HEARTS, 2}}, C(0), F(2)},
        {"column with cards before an empty one", false, {{C(6), CLUBS, 6}, {C(0), CLUBS, 5}}, C(0), C(6)},
        {"empty column when nothing else takes it", false, {{C(0), CLUBS, 5}}, C(0), C(1)},
        {"nothing takes it", true, {{C(0), CLUBS, 5}}, C(0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game fresh(0, 0, 0);
        TableSetup setup(fresh);
        if (c.fill) {
            for (const Placement& p : FILLERS)
                setup.Put(p.stack, p.suit, p.rank);
        }
        for (const Placement& p : c.placements)
            ASSERT_NE(setup.Put(p.stack, p.suit, p.rank), nullptr);
        Card* card = StackAt(fresh, c.clicked)->TopCard();

        int x, y;
        StackAt(fresh, c.clicked)->TopCardPosition(&x, &y);
        // AutoMove is the double-click action, aimed 10,10 inside the top card.
        fresh.AutoMove(table.dc, x + 10, y + 10);

        if (c.expected < 0) {
            EXPECT_EQ(StackAt(fresh, c.clicked)->TopCard(), card);
            EXPECT_EQ(fresh.GetLogPosition(), 0);
        } else {
            EXPECT_EQ(StackAt(fresh, c.expected)->TopCard(), card);
            EXPECT_EQ(fresh.GetLogPosition(), 1);
        }
    }
}

TEST_F(PlayTest, DoubleClickOnTheStockTurnsOneCard)
{
    game.AutoMove(table.dc, STOCK_X + 10, STOCK_Y + 10);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 1);
    EXPECT_EQ(game.GetLogPosition(), 1);
}

TEST_F(PlayTest, HelpingHandCountsFoundationsAndColumnsWithCards)
{
    struct Case {
        const char* name;
        std::vector<Placement> placements;
        int pointed;
        bool movable;
    };
    // An empty column does not make a card movable for the hand, though a double click would still
    // send the card there.
    const Case cases[] = {
        {"ace alone on a foundation", {{F(0), HEARTS, 1}}, F(0), true},
        {"card only an empty column takes", {{C(0), CLUBS, 5}}, C(0), false},
        {"card a column with cards takes", {{C(6), CLUBS, 6}, {C(0), CLUBS, 5}}, C(0), true},
        {"card a foundation takes", {{F(3), CLUBS, 1}, {C(2), CLUBS, 2}}, C(2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game fresh(0, 0, 0);
        TableSetup setup(fresh);
        for (const Placement& p : c.placements)
            ASSERT_NE(setup.Put(p.stack, p.suit, p.rank), nullptr);
        int x, y;
        StackAt(fresh, c.pointed)->TopCardPosition(&x, &y);
        EXPECT_EQ(fresh.CanMoveFrom(x + 10, y + 10), c.movable);
        // Asking never moves a card, so the log stays at 0.
        EXPECT_EQ(fresh.GetLogPosition(), 0);
    }

    // The stock and bare table are never movable.
    EXPECT_FALSE(game.CanMoveFrom(STOCK_X + 10, STOCK_Y + 10));
    EXPECT_FALSE(game.CanMoveFrom(300, 450));
}

// Only the ace and two of spades remain; the first AutoMove does not win, while the second empties
// everything, and later HasWon calls return false so the win counts once.
TEST_F(PlayTest, EmptyingStockWastePileAndColumnsWinsOnce)
{
    TableSetup setup(game);
    Lay(setup, {{WASTE, SPADES, 1}, {C(9), SPADES, 2}});
    game.AutoMove(table.dc, OnTop(WASTE).x, OnTop(WASTE).y);
    EXPECT_FALSE(game.HasWon());
    game.AutoMove(table.dc, OnTop(C(9)).x, OnTop(C(9)).y);
    EXPECT_TRUE(game.HasWon());
    EXPECT_EQ(game.GetGamesWon(), 1);
    EXPECT_FALSE(game.HasWon());
    EXPECT_FALSE(game.HasWon());
    EXPECT_EQ(game.GetGamesWon(), 1);
    // The score of 2 counts the two cards on the foundation.
    EXPECT_EQ(game.GetTotalScore(), 2);
}

// A redraw while the two of hearts is in the hand, then the drop: the score counts the card on its
// foundation until it lies elsewhere.
TEST_F(PlayTest, ACardLiftedFromAFoundationCountsThereUntilPutDownElsewhere)
{
    struct Case {
        const char* name;
        int droppedOn;
        int score;
    };
    const Case cases[] = {
        {"back on its foundation", F(0), 2},
        {"on a column", C(0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game fresh(0, 0, 0);
        {
            TableSetup setup(fresh);
            setup.Put(F(0), HEARTS, 1);
            setup.Put(F(0), HEARTS, 2);
            setup.Put(C(0), HEARTS, 3);
            setup.Put(WASTE, CLUBS, 5);
        }
        int x, y;
        StackAt(fresh, WASTE)->TopCardPosition(&x, &y);
        // The waste's five of clubs goes to an empty column by double click; that first move puts
        // the game in play.
        fresh.AutoMove(table.dc, x + 10, y + 10);
        ASSERT_TRUE(fresh.IsInPlay());

        StackAt(fresh, F(0))->TopCardPosition(&x, &y);
        fresh.PickUpCard(table.dc, x + 10, y + 10);
        // During a redraw with the two of hearts in the hand, the score still counts it on F(0),
        // giving 2.
        fresh.Redraw(table.dc);
        EXPECT_EQ(fresh.GetTotalScore(), 2) << "in the hand";
        StackAt(fresh, c.droppedOn)->TopCardPosition(&x, &y);
        // A column drop aims 12 rows lower, where the next card of the column would lie on the
        // three of hearts; on the foundation the top card's own point is used.
        fresh.ReleaseCard(table.dc, x + 10, y + 10 + (c.droppedOn == C(0) ? 12 : 0));
        EXPECT_EQ(StackAt(fresh, c.droppedOn)->CardCount(), 2);
        EXPECT_EQ(fresh.GetTotalScore(), c.score);
    }
}

// The table a fresh redraw shows with the lifted card's picture standing at (x, y).
wxImage TableWithCardAt(Game& game, Card* card, int x, int y)
{
    TableSurface expected;
    game.Redraw(expected.dc);
    // The card's rectangle is filled with table colour first, so whatever the redraw painted there
    // is replaced before the card picture goes on.
    expected.dc.SetPen(*wxTRANSPARENT_PEN);
    expected.dc.SetBrush(*TableBrush());
    expected.dc.DrawRectangle(x, y, CARD_WIDTH, CARD_HEIGHT);
    card->Draw(expected.dc, x, y);
    return expected.Image();
}

wxImage FreshRedraw(Game& game)
{
    // Reference image of the table exactly as a full redraw paints it now.
    TableSurface expected;
    game.Redraw(expected.dc);
    return expected.Image();
}

class DragTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // Column 4 gets the king down to the ten of clubs and column 6 the jack of clubs on the
        // king of diamonds, with more cards on column 3, foundation 0 and the waste.
        TableSetup setup(game);
        Lay(setup, {{C(4), CLUBS, 13}, {C(4), CLUBS, 12}, {C(4), CLUBS, 11}, {C(4), CLUBS, 10},
                    {C(6), DIAMONDS, 13}, {C(6), CLUBS, 11}, {C(3), HEARTS, 5},
                    {F(0), SPADES, 1}, {WASTE, HEARTS, 7}, {WASTE, DIAMONDS, 9}, {WASTE, SPADES, 4}});
        // This first full paint is the table that the drags then draw over.
        game.Redraw(table.dc);
    }

    // Lifts the ten of clubs and drags it by the given pointer steps, checking the table after each.
    void DragTenOfClubs(const std::vector<wxPoint>& steps)
    {
        int x, y;
        Stack(C(4))->TopCardPosition(&x, &y);
        // The ten is picked up 20 across and 30 down inside its corner; m_card follows that corner
        // by the same steps as the pointer.
        m_pointer = wxPoint(x + 20, y + 30);
        m_card = wxPoint(x, y);
        game.PickUpCard(table.dc, m_pointer.x, m_pointer.y);
        ASSERT_NE(game.GetDragCard(), nullptr);
        for (const wxPoint& step : steps) {
            m_pointer += step;
            m_card += step;
            SCOPED_TRACE(testing::Message() << "card at " << m_card.x << ", " << m_card.y);
            game.DragCard(table.dc, m_pointer.x, m_pointer.y);
            // After every step the surface must match, pixel for pixel, a fresh redraw with the
            // card at its corner.
            ASSERT_EQ(ImageDifference(table.Image(), TableWithCardAt(game, game.GetDragCard(), m_card.x, m_card.y)), "");
        }
    }

    wxPoint m_pointer;
    wxPoint m_card;
};

// Small, diagonal and larger-than-the-card steps in every direction, and a step of nothing.
const std::vector<wxPoint> DRAG_STEPS = {
    {3, 2},    {-4, -5},  {10, 10}, {-10, 10}, {10, -10}, {-10, -10}, {60, 100}, {0, 75},
    {-55, -75}, {49, 69}, {-49, -69}, {0, 0},  {1, 0},    {0, -1},    {25, -30}, {-30, 25},
    {50, 0},   {0, 70},   {-50, -70}, {0, -69}, {49, 0},  {-49, 1},   {0, 69},   {-1, -70},
};

TEST_F(DragTest, DroppedOnAnotherColumnTheTableMatchesAFreshRedraw)
{
    DragTenOfClubs(DRAG_STEPS);
    int x, y;
    Stack(C(6))->TopCardPosition(&x, &y);
    // The pick offset plus 12 rows below column 6's top card puts the ten's corner on the next row
    // of the column, on the jack.
    const wxPoint target(x + 20, y + 12 + 30);
    game.DragCard(table.dc, target.x, target.y);
    game.ReleaseCard(table.dc, target.x, target.y);

    EXPECT_EQ(Stack(C(6))->CardCount(), 3);
    EXPECT_EQ(game.GetLogPosition(), 1);
    EXPECT_EQ(ImageDifference(table.Image(), FreshRedraw(game)), "");
}

TEST_F(DragTest, ReturnedToItsColumnTheTableMatchesAFreshRedraw)
{
    const wxImage before = table.Image();
    DragTenOfClubs(DRAG_STEPS);
    // The point 600,300 is far from every stack that would take the ten, so the card returns to
    // column 4 and no move is logged.
    game.DragCard(table.dc, 600, 300);
    game.ReleaseCard(table.dc, 600, 300);

    EXPECT_EQ(Stack(C(4))->CardCount(), 4);
    EXPECT_EQ(game.GetLogPosition(), 0);
    EXPECT_EQ(ImageDifference(table.Image(), FreshRedraw(game)), "");
    // The table must also look exactly as it did before the lift.
    EXPECT_EQ(ImageDifference(table.Image(), before), "");
}

} // namespace
