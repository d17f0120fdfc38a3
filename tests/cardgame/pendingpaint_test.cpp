// What the card table shows after input that the program takes while part of the table still
// waits for its repaint, because a window that stood over it has just gone.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "tablesetup.h"
#include "tablewindow.h"
#include "wxtest.h"
#include "xserver.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/frame.h>

#include <vector>

namespace {

class PendingPaintTest : public CanvasTest {
protected:
    void TearDown() override
    {
        if (m_cover)
            m_cover->Destroy();
        CanvasTest::TearDown();
    }

    // Counts the table's paints, and notes how many had come when the first mouse event after the
    // cover went reached the table, before the table's own handler runs.
    void Watch()
    {
        canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++m_paints;
            event.Skip();
        });
        auto input = [this](wxMouseEvent& event) {
            if (m_paintsAtInput < 0)
                m_paintsAtInput = m_paints;
            event.Skip();
        };
        canvas->Bind(wxEVT_ENTER_WINDOW, input);
        canvas->Bind(wxEVT_MOTION, input);
        canvas->Bind(wxEVT_LEFT_DOWN, input);
        canvas->Bind(wxEVT_LEFT_DCLICK, input);
    }

    // The window over the table goes, and the X server has exposed the table; the program has not
    // seen the exposure yet, so whatever comes next queues behind it.
    void Uncover()
    {
        m_cover->Hide();
        SyncWithServer();
        m_paints = 0;
        m_paintsAtInput = -1;
    }

    // Runs the program's events until the table has lifted a card, and no further: the toolkit takes
    // input before repaints, so the first drag step sent next comes before the repaint too.
    void TakePress()
    {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (!game->GetDragCard())
            loop->Dispatch();
    }

    wxFrame* m_cover = nullptr;
    int m_paints = 0;
    int m_paintsAtInput = -1;
};

enum Gesture { PRESS_UNDER_THE_GONE_WINDOW, HELD_WHILE_A_WINDOW_PASSES, DOUBLE_CLICK, STOCK_TURN };

// Each case takes a press or a drag step before the repaint that a window's going asks for, and
// the next steps after it; the screen must then show what a full repaint shows.
TEST_F(PendingPaintTest, InputBeforeTheRepaintOfAGoneWindowLeavesTheTableAsAFullRepaintShowsIt)
{
    struct Case {
        const char* what;
        Gesture gesture;
        wxRect cover; // in table pixels
    };
    const Case cases[] = {
        {"a queen pressed as the window goes and dragged through its place onto her king",
         PRESS_UNDER_THE_GONE_WINDOW, wxRect(150, 40, 300, 250)},
        {"a queen in the hand while a window passes, then dragged through its place onto her king",
         HELD_WHILE_A_WINDOW_PASSES, wxRect(150, 40, 300, 250)},
        {"a double click on an ace under the window", DOUBLE_CLICK, wxRect(0, 0, 250, 150)},
        {"a press on the stock under the window", STOCK_TURN, wxRect(0, 260, 200, 180)},
    };
    Open();
    Watch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TableSetup setup(*game);
            setup.Put(C(0), DIAMONDS, 12);
            setup.Put(C(2), HEARTS, 1);
            setup.Put(C(4), DIAMONDS, 13);
            ASSERT_GE(setup.RefillStock(), 1);
        }
        ShowTable();
        const int stock = Stack(STOCK)->CardCount();
        const wxPoint queen = OnTop(C(0));
        // Down through the window's place and up again to the king, in steps smaller than a card.
        const std::vector<wxPoint> path = {{20, 40}, {68, 100}, {128, 160}, {188, 100}, {208, 12}};

        if (c.gesture == HELD_WHILE_A_WINDOW_PASSES) {
            PointerMove(queen);
            PointerButton(1, true);
            Settle();
            ASSERT_NE(game->GetDragCard(), nullptr);
        }
        m_cover = Cover(c.cover);
        // The pointer stands on the window when it goes, as after a click on a box's button.
        const wxPoint pointer[] = {queen, queen, OnTop(C(2)), OnStock()};
        PointerMove(pointer[c.gesture]);
        Settle();
        Uncover();
        switch (c.gesture) {
        case PRESS_UNDER_THE_GONE_WINDOW:
            PointerButton(1, true);
            TakePress();
            // fall through
        case HELD_WHILE_A_WINDOW_PASSES:
            for (const wxPoint& step : path) {
                PointerMove(queen + step);
                Settle();
            }
            PointerButton(1, false);
            Settle();
            EXPECT_EQ(Stack(C(4))->CardCount(), 2);
            break;
        case DOUBLE_CLICK:
            for (int press = 0; press < 2; ++press) {
                PointerButton(1, true);
                PointerButton(1, false);
            }
            Settle();
            EXPECT_EQ(Stack(F(0))->CardCount(), 1);
            break;
        case STOCK_TURN:
            PointerButton(1, true);
            PointerButton(1, false);
            Settle();
            EXPECT_EQ(Stack(STOCK)->CardCount(), stock - 1);
            break;
        }
        m_cover->Destroy();
        m_cover = nullptr;
        Settle();
        ASSERT_EQ(m_paintsAtInput, 0) << "the table's first mouse event came before its repaint";
        EXPECT_GT(m_paints, 0) << "the repaint came";
        const wxImage shown = ScreenImage(canvas);
        EXPECT_EQ(ImageDifference(shown, RepaintedTable()), "");
    }
}

} // namespace
