// What the card table shows: after presses at a full move log, and around a repaint while a card
// is in the hand.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "tablesetup.h"
#include "tablewindow.h"
#include "wxtest.h"

#include <gtest/gtest.h>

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
};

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

} // namespace
