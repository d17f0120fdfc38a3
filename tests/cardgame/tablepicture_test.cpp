// What the card table shows: after presses at a full move log, and around a repaint while a card
// is in the hand.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "patienceframe.h"
#include "scorestore.h"
#include "tablecolours.h"
#include "tablesetup.h"
#include "tablewindow.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdlib>

namespace {

const char* const LOG_FULL = "Game::DoMove() Undo buffer full";

class TablePictureTest : public CanvasTest {
protected:
    // A fixed deal, so that the stock keeps the same cards under every layout.
    void Deal()
    {
        std::srand(20240701);
        game->Deal();
    }

    // A window of another program passes over the table: it comes up over the area and goes.
    void PassWindowOver(const wxRect& area)
    {
        Cover(area)->Destroy();
        Settle();
    }
};

// The card's own picture without its corners, which show what lies under them.
wxImage CardPicture(Card* card)
{
    wxBitmap bitmap(CARD_WIDTH, CARD_HEIGHT);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*TableBrush());
        memory.Clear();
        card->Draw(memory, 0, 0);
    }
    return bitmap.ConvertToImage().GetSubImage(wxRect(4, 4, CARD_WIDTH - 8, CARD_HEIGHT - 8));
}

wxImage CardPlace(const wxImage& table, const wxPoint& corner)
{
    return table.GetSubImage(wxRect(corner.x + 4, corner.y + 4, CARD_WIDTH - 8, CARD_HEIGHT - 8));
}

// Each case presses once with a full log, after a gesture that leaves the image behind a lifted card
// holding a place of the table that has changed since.
TEST_F(TablePictureTest, APressAtAFullLogLeavesTheTableAsAFullRepaintShowsIt)
{
    Open();
    Deal();
    {
        TableSetup setup(*game);
        setup.Put(C(0), DIAMONDS, 12);
        setup.Put(C(0), DIAMONDS, 11);
        setup.Put(F(1), HEARTS, 1);
        setup.Put(C(2), CLUBS, 12);
        setup.Put(C(4), CLUBS, 13);
        ASSERT_GE(setup.RefillStock(), 4);
    }
    FillLog(*game, C(4), C(5));
    ASSERT_EQ(game->GetLogPosition(), MAX_MOVES);
    ShowTable();
    SetPatienceMessageBox(MessageRecorder::ShowModal);

    enum Gesture { PRESS_ON_STOCK, DRAG_TO_KING, DOUBLE_CLICK };
    struct Case {
        const char* what;
        int liftedBefore; // the stack whose top card is lifted and dropped back first
        Gesture gesture;
    };
    const Case cases[] = {
        {"the stock after a card went back to its column", C(0), PRESS_ON_STOCK},
        {"the stock after a card went back to its foundation", F(1), PRESS_ON_STOCK},
        {"a queen dragged onto its king", C(0), DRAG_TO_KING},
        {"a double click on an ace", C(0), DOUBLE_CLICK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(OnTop(c.liftedBefore));
        ASSERT_EQ(game->GetDragCard(), nullptr);
        MessageRecorder::shown.clear();

        const int stock = Stack(STOCK)->CardCount();
        switch (c.gesture) {
        case PRESS_ON_STOCK:
            Click(OnStock());
            EXPECT_EQ(Stack(STOCK)->CardCount(), stock - 1);
            break;
        case DRAG_TO_KING: {
            const int king = Stack(C(4))->CardCount() > 0 ? C(4) : C(5);
            MoveTo(OnTop(C(2)));
            mouse.MouseDown();
            Settle();
            MoveTo(OnTop(king) + wxPoint(0, 12));
            mouse.MouseUp();
            Settle();
            EXPECT_EQ(Stack(king)->CardCount(), 2);
            break;
        }
        case DOUBLE_CLICK:
            DoubleClick(OnTop(F(1)));
            EXPECT_EQ(Stack(F(5))->CardCount(), 1);
            break;
        }
        ASSERT_EQ(MessageRecorder::shown.size(), 1u);
        EXPECT_EQ(MessageRecorder::shown[0].text, LOG_FULL);
        EXPECT_EQ(game->GetDragCard(), nullptr);
        Settle();
        const wxImage shown = WindowImage(canvas);
        EXPECT_EQ(ImageDifference(shown, RepaintedTable()), "");
    }
}

// The top card of a foundation is lifted, a window passes over the table, and the card is put down
// on its own foundation again: no move, and still two cards count.
TEST_F(TablePictureTest, ARepaintWithAFoundationCardInTheHandShowsItAndCountsIt)
{
    struct Case {
        const char* what;
        wxPoint carried; // how far the card is carried before the window passes
    };
    const Case cases[] = {
        {"the card held where it lay", {0, 0}},
        {"the card carried over the table", {30, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        Deal();
        Card* two = ShowTwoOnAFoundation();
        ASSERT_NE(two, nullptr);
        Click(OnStock());
        ASSERT_TRUE(game->IsInPlay());
        const wxImage before = WindowImage(canvas);

        int x, y;
        Stack(F(0))->TopCardPosition(&x, &y);
        const wxPoint home = OnTop(F(0));
        MoveTo(home);
        mouse.MouseDown();
        Settle();
        MoveTo(home + c.carried);
        ASSERT_EQ(game->GetDragCard(), two);
        const wxPoint corner = wxPoint(x, y) + c.carried;
        PassWindowOver(wxRect(wxPoint(0, 0), canvas->GetClientSize()));
        EXPECT_EQ(ImageDifference(CardPlace(WindowImage(canvas), corner), CardPicture(two)), "")
            << "the card in the hand shows under the pointer";

        MoveTo(home + wxPoint(3, 2));
        mouse.MouseUp();
        Settle();
        ASSERT_EQ(Stack(F(0))->TopCard(), two);
        EXPECT_EQ(ImageDifference(WindowImage(canvas), before), "") << "the table as it was, the panel counting both cards";

        wxCommandEvent newGame(wxEVT_MENU, ID_PATIENCE_NEW);
        m_frame->ProcessWindowEvent(newGame);
        Settle();
        EXPECT_EQ(game->GetTotalScore(), 2);
        wxCommandEvent exit(wxEVT_MENU, ID_PATIENCE_EXIT);
        m_frame->ProcessWindowEvent(exit);
        Settle();
        ASSERT_FALSE(m_frame);
        int wins, games, score;
        ScoreStore(wxTheApp->GetAppName()).ReadScore(PromptAnswer, &wins, &games, &score);
        EXPECT_EQ(score, 2);
        PromptAnswer += "+";
    }
}

} // namespace
