// The game: the deal, the statistics, the move log with undo and redo, and the average score.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "tablesetup.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

// The stock is clicked 10 pixels in from STOCK_X and STOCK_Y, so the point falls inside the stock
// rather than on its edge; TurnStock passes it to PickUpCard, and each call turns one card onto
// the waste.
const int STOCK_CLICK_X = STOCK_X + 10;
const int STOCK_CLICK_Y = STOCK_Y + 10;

// Sends the top card of the stack at index by double click.
void DoubleClickTop(Game& game, wxDC& dc, int index)
{
    int x, y;
    // TopCardPosition fills x and y. AutoMove then gets a point 5 pixels inside that card, as a
    // double click on its face would.
    StackAt(game, index)->TopCardPosition(&x, &y);
    game.AutoMove(dc, x + 5, y + 5);
}

// Members are built in declaration order, so host and table exist before game. Game{0, 0, 0} is a
// player with no games won, none played and a total of 0, in the order the getters below read
// back. Its construction already deals, which is why tests may skip Deal.
class GameTest : public testing::Test {
protected:
    // Routes the game's message boxes through SetPatienceMessageBox into the recorder. Tests then
    // read each box's text, caption, style and parent from MessageRecorder::shown.
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    CardStack* Stack(int index) { return StackAt(game, index); }
    void TurnStock() { game.PickUpCard(table.dc, STOCK_CLICK_X, STOCK_CLICK_Y); }
    void DoubleClickTop(int index) { ::DoubleClickTop(game, table.dc, index); }

    TableHost host;
    TableSurface table;
    Game game{0, 0, 0};
};

TEST_F(GameTest, DealLaysFourFaceUpCardsOnEachColumnAndLeavesTheRestFaceDown)
{
    game.Deal();
    EXPECT_EQ(Stack(WASTE)->CardCount(), 0);
    for (int i = 0; i < FOUNDATION_COUNT; ++i)
        EXPECT_EQ(Stack(F(i))->CardCount(), 0);
    // There are 104 cards, of which 64 stay in the stock. The other 40 lie on the columns,
    // DEAL_ROWS to each.
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);

    std::set<Card*> seen;
    std::map<std::pair<int, int>, int> copies;
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        ASSERT_EQ(Stack(C(i))->CardCount(), DEAL_ROWS);
        // TakeTopCard returns null once the stack is empty, which ends the loop. The stacks are
        // emptied only to inspect them.
        while (Card* card = Stack(C(i))->TakeTopCard()) {
            EXPECT_EQ(card->GetFace(), FACE_UP);
            seen.insert(card);
            ++copies[{card->GetSuit(), card->GetRank()}];
        }
    }
    while (Card* card = Stack(STOCK)->TakeTopCard()) {
        EXPECT_EQ(card->GetFace(), FACE_DOWN);
        seen.insert(card);
        ++copies[{card->GetSuit(), card->GetRank()}];
    }
    // seen counts distinct Card objects and copies counts distinct suit and rank pairs. 104
    // objects over 52 pairs, each pair twice, means two full decks with no card shared.
    EXPECT_EQ(seen.size(), 104u);
    EXPECT_EQ(copies.size(), 52u);
    for (const auto& entry : copies)
        EXPECT_EQ(entry.second, 2);
}

TEST_F(GameTest, NewGameIsNotInPlayAndHasNothingToUndoOrRedo)
{
    Game given(3, 7, 40);
    EXPECT_FALSE(given.IsInPlay());
    EXPECT_EQ(given.GetGamesWon(), 3);
    EXPECT_EQ(given.GetGamesPlayed(), 7);
    EXPECT_EQ(given.GetTotalScore(), 40);

    // Undo and Redo on an empty log move nothing: the position stays 0 and the stock keeps its 64
    // cards.
    given.Undo(table.dc);
    given.Redo(table.dc);
    EXPECT_EQ(given.GetLogPosition(), 0);
    EXPECT_EQ(StackAt(given, STOCK)->CardCount(), 64);
    EXPECT_EQ(StackAt(given, WASTE)->CardCount(), 0);
}

TEST_F(GameTest, OnlyTheFirstMoveOfADealCountsTheGame)
{
    game.SetPlayerStats(2, 5, 30);
    game.Deal();
    game.Deal();
    // Neither deal is a move, so the 5 games played from SetPlayerStats stay 5. The first stock
    // turn puts the game in play and makes it 6; the second turn counts nothing.
    EXPECT_EQ(game.GetGamesPlayed(), 5);
    EXPECT_FALSE(game.IsInPlay());

    TurnStock();
    EXPECT_TRUE(game.IsInPlay());
    EXPECT_EQ(game.GetGamesPlayed(), 6);
    TurnStock();
    EXPECT_EQ(game.GetGamesPlayed(), 6);
    EXPECT_EQ(game.GetGamesWon(), 2);
}

TEST_F(GameTest, DealBanksTheScoreOnlyWhileInPlay)
{
    game.SetPlayerStats(0, 4, 10);
    TableSetup setup(game);
    setup.Put(C(0), HEARTS, 1);
    setup.Put(C(1), SPADES, 1);
    DoubleClickTop(C(0));
    DoubleClickTop(C(1));
    // Each ace sent to a foundation adds 1 point, so the total goes from 10 to 12. A deal then
    // ends play without changing it, and a second deal, out of play, neither adds a game nor the
    // score again.
    EXPECT_EQ(game.GetTotalScore(), 12);

    game.Deal();
    EXPECT_FALSE(game.IsInPlay());
    EXPECT_EQ(game.GetTotalScore(), 12);
    game.Deal();
    EXPECT_EQ(game.GetTotalScore(), 12);
    EXPECT_EQ(game.GetGamesPlayed(), 5);
}

TEST_F(GameTest, UndoAndRedoOfAStockTurn)
{
    TurnStock();
    ASSERT_EQ(Stack(STOCK)->CardCount(), 63);
    Card* turned = Stack(WASTE)->TopCard();
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->GetFace(), FACE_UP);

    // Undo puts the turned card back face down on top of the stock. The position drops to 0 while
    // the end stays 1, which leaves the turn for Redo. Redo does not count the game a second time.
    game.Undo(table.dc);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    EXPECT_EQ(Stack(STOCK)->TopCard(), turned);
    EXPECT_EQ(turned->GetFace(), FACE_DOWN);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 0);
    EXPECT_EQ(game.GetLogPosition(), 0);
    EXPECT_EQ(game.GetLogEnd(), 1);

    game.Redo(table.dc);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);
    EXPECT_EQ(Stack(WASTE)->TopCard(), turned);
    EXPECT_EQ(turned->GetFace(), FACE_UP);
    EXPECT_EQ(game.GetLogPosition(), 1);
    EXPECT_EQ(game.GetGamesPlayed(), 1);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(GameTest, ANewMoveDiscardsTheUndoneMoves)
{
    TurnStock();
    TurnStock();
    // After two turns and one undo, the position is 1 and the end is 2. The new turn overwrites
    // the second entry, so position and end are both 2 and Redo has nothing left. The stock holds
    // 64 - 2 = 62.
    game.Undo(table.dc);
    EXPECT_EQ(game.GetLogEnd(), 2);

    TurnStock();
    EXPECT_EQ(game.GetLogPosition(), 2);
    EXPECT_EQ(game.GetLogEnd(), 2);
    game.Redo(table.dc);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 62);
}

TEST_F(GameTest, DealEmptiesTheLog)
{
    TurnStock();
    game.Undo(table.dc);
    // Deal empties the log (end 0), so the Redo after it cannot bring back the undone turn.
    game.Deal();
    game.Redo(table.dc);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 0);
    EXPECT_EQ(game.GetLogEnd(), 0);
}

TEST_F(GameTest, AFullLogRefusesTheNextMoveUntilAnUndoMakesRoom)
{
    CardStack* from = Stack(C(0));
    CardStack* to = Stack(C(1));
    // MAX_MOVES moves fill the log with no box. The next one is refused with a debug box that has
    // no parent, and neither position nor end moves.
    for (int i = 0; i < MAX_MOVES; ++i)
        game.DoMove(table.dc, from, to);
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(game.GetLogPosition(), MAX_MOVES);

    game.DoMove(table.dc, to, from);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Game::DoMove() Undo buffer full");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Debug message");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(MessageRecorder::shown[0].parent, nullptr);
    EXPECT_EQ(game.GetLogPosition(), MAX_MOVES);
    EXPECT_EQ(game.GetLogEnd(), MAX_MOVES);

    // One undo frees the last slot (MAX_MOVES - 1), so the next move fits and no second box
    // appears.
    game.Undo(table.dc);
    EXPECT_EQ(game.GetLogPosition(), MAX_MOVES - 1);
    game.DoMove(table.dc, from, to);
    EXPECT_EQ(game.GetLogPosition(), MAX_MOVES);
    EXPECT_EQ(MessageRecorder::shown.size(), 1u);
}

TEST_F(GameTest, AMoveOntoItsOwnStackIsReportedAndRecorded)
{
    // A move onto its own stack shows a debug box, yet it is still logged at position 1.
    game.DoMove(table.dc, Stack(C(3)), Stack(C(3)));
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Game::DoMove() src == dest");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Debug message");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(game.GetLogPosition(), 1);
}

// A log that overflowed no longer matches the table; its entries must never take from an empty stack.
TEST_F(GameTest, UndoAndRedoSkipAnEntryWhoseStackIsEmpty)
{
    game.DoMove(table.dc, Stack(C(0)), Stack(WASTE));
    game.Undo(table.dc);
    EXPECT_EQ(game.GetLogPosition(), 0);
    EXPECT_EQ(Stack(C(0))->CardCount(), 4);

    // Traced: after the first undo C(0) has 4 cards and the waste none. This move from the empty
    // waste is still logged. Its undo carries C(0)'s top card to the waste (C(0) 3, waste 1).
    // Removing that card by hand leaves Redo an empty source, so Redo advances the position to 1
    // and moves nothing.
    game.DoMove(table.dc, Stack(WASTE), Stack(C(0)));
    game.Undo(table.dc);
    ASSERT_EQ(Stack(WASTE)->CardCount(), 1);
    Stack(WASTE)->TakeTopCard();
    game.Redo(table.dc);
    EXPECT_EQ(game.GetLogPosition(), 1);
    EXPECT_EQ(Stack(C(0))->CardCount(), 3);
}

TEST_F(GameTest, AnUndoneCardTheStockRefusesStaysOnTheTable)
{
    TurnStock();
    TurnStock();
    // Moving the second turned card by hand is not logged. Undoing that turn therefore finds first
    // on the waste: a warning box appears, the stock stays at 62 and first stays face up where it
    // was.
    Card* second = Stack(WASTE)->TakeTopCard();
    Stack(C(0))->AddCard(second);
    Card* first = Stack(WASTE)->TopCard();

    game.Undo(table.dc);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Quarrendale: Warning");
    EXPECT_EQ(Stack(STOCK)->CardCount(), 62);
    EXPECT_EQ(Stack(WASTE)->TopCard(), first);
    EXPECT_EQ(first->GetFace(), FACE_UP);
}

TEST_F(GameTest, AverageScoreRoundsHalvesUp)
{
    struct Case {
        long long total;
        int games;
        long long average;
    };
    // Worked cases: 5/2 = 2.5 rounds to 3, 7/3 to 2 and 1/2 to 1. INT_MAX/2 = 1073741823.5 gives
    // 1073741824. Zero games gives 0 whatever the total. A total above INT_MAX over one game comes
    // back whole, so the arithmetic is wider than int.
    const Case cases[] = {{5, 2, 3}, {7, 3, 2}, {1, 2, 1}, {0, 0, 0}, {9, 0, 0}, {104, 1, 104},
                          {INT_MAX, 1, INT_MAX}, {INT_MAX, 2, 1073741824}, {1 << 30, 1, 1 << 30},
                          {INT_MAX - 1, 3, 715827882}, {INT_MAX, INT_MAX, 1},
                          {INT_MAX + 104LL, 1, INT_MAX + 104LL}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::AverageScore(c.total, c.games), c.average) << c.total << " over " << c.games;
}

// The pixels of one value of the score panel, drawn alone on a cleared table.
wxImage PanelValue(Game& game, int row)
{
    TableSurface surface;
    game.ShowScore(surface.dc);
    int x, y;
    game.GetStock()->TopCardPosition(&x, &y);
    // The panel starts SCORE_PANEL_DX right of the stock's top card. Skipping the label column,
    // measured from SCORE_COLUMN_TEXT, and row line heights down, the crop holds only the value of
    // that row.
    x += SCORE_PANEL_DX;
    wxCoord labelWidth, lineHeight;
    surface.dc.GetTextExtent(SCORE_COLUMN_TEXT, &labelWidth, &lineHeight);
    const wxImage image = surface.Image();
    x += labelWidth;
    return image.GetSubImage(wxRect(x, y + row * lineHeight, image.GetWidth() - x, lineHeight));
}

// Row indices within the score panel: 2 is games won and 3 is the average.
const int GAMES_WON_ROW = 2;
const int AVERAGE_ROW = 3;

TEST_F(GameTest, ThePanelShowsTheAverageOfATotalNearTheLargestInt)
{
    struct Case {
        int total, games;
        int acesPlayed; // each sent to a foundation: the game is in play, its score counts in
        int average;
    };
    const Case cases[] = {
        {INT_MAX, 1, 0, INT_MAX},
        {INT_MAX, 2, 0, 1073741824},
        {1 << 30, 1, 0, 1 << 30},
        {INT_MAX - 3, 1, 8, 1073741826},
        {INT_MAX, 2, 1, 715827883},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " over " << c.games << ", " << c.acesPlayed << " aces");
        // An in-play game counts its score and itself in the average. (INT_MAX - 3 + 8) over 2
        // games gives 1073741826, and (INT_MAX + 1) over 3 gives 715827882.67, which rounds to
        // 715827883.
        Game played(0, c.games, c.total);
        {
            TableSetup setup(played);
            // i % 4 alternates the suits, and each ace gets its own column, so 8 aces need 8
            // columns.
            for (int i = 0; i < c.acesPlayed; ++i)
                setup.Put(C(i), i % 4, 1);
        }
        for (int i = 0; i < c.acesPlayed; ++i)
            ::DoubleClickTop(played, table.dc, C(i));
        ASSERT_EQ(played.IsInPlay(), c.acesPlayed > 0);

        // The games-won row draws its number as it is, with no arithmetic on the way.
        Game reference(c.average, 0, 0);
        EXPECT_EQ(ImageDifference(PanelValue(played, AVERAGE_ROW), PanelValue(reference, GAMES_WON_ROW)), "");
    }
}

TEST_F(GameTest, ARecordAtTheLargestIntsStaysThereWhateverIsAdded)
{
    enum Ending { DEALT_AGAIN, WON };
    for (Ending ending : {DEALT_AGAIN, WON}) {
        SCOPED_TRACE(ending == WON ? "won" : "dealt again");
        Game played(INT_MAX, INT_MAX, INT_MAX);
        {
            TableSetup setup(played);
            setup.Put(C(0), HEARTS, 1);
            // The second ace keeps the game from being won by the first double click, so only the
            // redeal ends it.
            if (ending == DEALT_AGAIN)
                setup.Put(C(1), SPADES, 1);
        }
        ::DoubleClickTop(played, table.dc, C(0));
        ASSERT_TRUE(played.IsInPlay());
        EXPECT_EQ(played.GetTotalScore(), INT_MAX);

        if (ending == WON)
            EXPECT_TRUE(played.HasWon());
        else
            played.Deal();
        EXPECT_FALSE(played.IsInPlay());
        // Neither the win nor the redeal lets any counter pass INT_MAX.
        EXPECT_EQ(played.GetTotalScore(), INT_MAX);
        EXPECT_EQ(played.GetGamesPlayed(), INT_MAX);
        EXPECT_EQ(played.GetGamesWon(), INT_MAX);
    }
}

// Each foundation holds its suit from ace to king: a score of 104.
void FillFoundations(Game& game)
{
    TableSetup setup(game);
    for (int i = 0; i < FOUNDATION_COUNT; ++i) {
        // i % 4 gives each foundation a suit.
        for (int rank = 1; rank <= 13; ++rank)
            setup.Put(F(i), i % 4, rank);
    }
}

TEST_F(GameTest, ANarrowerValueLeavesNothingOfTheOneBefore)
{
    struct Case {
        const char* what;
        std::function<void(Game&)> before;
        std::function<void(Game&)> after;
    };
    const Case cases[] = {
        {"score 104, then a new deal", FillFoundations, [](Game& g) { g.Deal(); }},
        {"average 100, then 5", [](Game& g) { g.SetPlayerStats(0, 1, 100); }, [](Game& g) { g.SetPlayerStats(0, 1, 5); }},
        {"average 1234567, then 0", [](Game& g) { g.SetPlayerStats(0, 1, 1234567); },
         [](Game& g) { g.SetPlayerStats(0, 0, 0); }},
        {"the widest value, then 0", [](Game& g) { g.SetPlayerStats(INT_MIN, INT_MIN, 0); },
         [](Game& g) { g.SetPlayerStats(0, 0, 0); }},
        {"the longest average, then 0", [](Game& g) { g.SetPlayerStats(0, 1, INT_MAX); },
         [](Game& g) { g.SetPlayerStats(0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game changed(0, 0, 0);
        TableSurface surface;
        c.before(changed);
        changed.ShowScore(surface.dc);
        // The second value is drawn over the first on the same surface. Matching a surface drawn
        // once from scratch proves no digits of the wider value remain.
        c.after(changed);
        changed.ShowScore(surface.dc);

        TableSurface fresh;
        changed.ShowScore(fresh.dc);
        EXPECT_EQ(ImageDifference(surface.Image(), fresh.Image()), "");
    }
}

// Every move draws the panel again over itself on a context fresh from the window.
TEST_F(GameTest, ThePanelLooksTheSameHoweverOftenItIsDrawn)
{
    TableSurface once;
    game.ShowScore(once.dc);
    TableSurface often;
    // Twenty draws over the same spot must leave the pixels of a single draw; any build-up of the
    // text over itself would show as a difference.
    for (int i = 0; i < 20; ++i)
        game.ShowScore(often.dc);
    EXPECT_EQ(ImageDifference(often.Image(), once.Image()), "");
}

TEST_F(GameTest, AWonGameEntersTheTotalOnce)
{
    game.SetPlayerStats(1, 3, 50);
    TableSetup setup(game);
    setup.Put(C(4), CLUBS, 1);
    EXPECT_FALSE(game.HasWon());

    // The lone ace is the winning move: won goes from 1 to 2, played from 3 to 4 and the total
    // from 50 to 51.
    DoubleClickTop(C(4));
    EXPECT_TRUE(game.HasWon());
    EXPECT_FALSE(game.IsInPlay());
    EXPECT_EQ(game.GetGamesWon(), 2);
    EXPECT_EQ(game.GetGamesPlayed(), 4);
    EXPECT_EQ(game.GetTotalScore(), 51);

    // A repaint while the play-again question is open counts the foundations again.
    game.Redraw(table.dc);
    EXPECT_FALSE(game.HasWon());
    // The repaint clears HasWon, but the total and the wins are not entered again, and the later
    // Deal adds nothing either.
    EXPECT_EQ(game.GetTotalScore(), 51);
    EXPECT_EQ(game.GetGamesWon(), 2);

    game.Deal();
    EXPECT_EQ(game.GetTotalScore(), 51);
}

} // namespace
