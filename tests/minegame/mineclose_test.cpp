// Closing the frame with input still queued behind the close, twice in a row, or while a message
// box stands over the game.
#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "minegamefixture.h"
#include "wxtest.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::uint16_t* FailToAllocate(std::size_t)
{
    return nullptr;
}

class MineCloseTest : public MineGameTest {
public:
    void SetUp() override
    {
        MineGameTest::SetUp();
        SetMineMessageBox(MessageRecorder::ShowModal);
    }

    // The two ways a user closes the game: the File menu and the window manager.
    struct CloseKind {
        const char* name;
        void (MineCloseTest::*close)();
    };
    void Exit() { Command(ID_MINE_EXIT); }
    // Taken as the running program takes it: the toolkit's events come before idle time, when the
    // frame is deleted, so input queued behind the request still finds the frame.
    void WindowManagerClose()
    {
        CloseFromWindowManager(Frame());
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (m_frame && !wxTheApp->IsScheduledForDestruction(m_frame.get()) && loop->Pending())
            loop->Dispatch();
    }
    const std::vector<CloseKind> closeKinds = {
        {"Exit", &MineCloseTest::Exit},
        {"the window manager's close", &MineCloseTest::WindowManagerClose},
    };

    // What the user does on a board with one bomb in the corner, laid as the input needs it.
    struct Input {
        const char* name;
        void (MineCloseTest::*lay)();
        void (MineCloseTest::*act)();
    };
    void LayOneBomb() { LayBoard(ONE_BOMB); }
    // Every safe cell but (8, 8) open, so that a press there wins directly.
    void LayAllButOneOpen()
    {
        LayBoard(ONE_BOMB);
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 10; ++y) {
                if ((x != 8 || y != 8) && (x != 9 || y != 9))
                    Field().Unhide(x, y);
            }
        }
    }
    void WinDirectly() { Press(wxEVT_LEFT_DOWN, 8, 8); }
    // The last safe cell opens deep inside a spread over the whole board.
    void WinInsideASpread() { Press(wxEVT_LEFT_DOWN, 0, 0); }
    void Mark() { Press(wxEVT_RIGHT_DOWN, 4, 4); }
    void Restart() { Command(ID_MINE_RESTART); }
    void RestartWithoutMemory()
    {
        CellAllocator previous = SetCellAllocator(FailToAllocate);
        Command(ID_MINE_RESTART);
        SetCellAllocator(previous);
    }
    void About() { Command(ID_MINE_ABOUT); }

    std::vector<std::uint16_t> Words()
    {
        return std::vector<std::uint16_t>(Field().m_cells, Field().m_cells + Field().m_width * Field().m_height);
    }

    // Closes the frame as the program's main loop would once the handlers have returned.
    void ExpectTheFrameToGo()
    {
        ASSERT_TRUE(m_frame);
        EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(m_frame.get()));
        PumpEvents();
        EXPECT_FALSE(m_frame);
        GetMineApp()->m_frame = nullptr;
    }

    // The ground of the cell in the off-screen copy, away from its letter.
    bool GroundIsRed(int x, int y)
    {
        const wxImage image = Copy();
        const int px = x * Canvas()->CellWidth() + 2;
        const int py = y * Canvas()->CellHeight() + Canvas()->CellHeight() / 2;
        return image.GetRed(px, py) > 200 && image.GetGreen(px, py) < 60 && image.GetBlue(px, py) < 60;
    }
};

TEST_F(MineCloseTest, InputAfterACloseRequestIsIgnored)
{
    const std::vector<Input> inputs = {
        {"winning press", &MineCloseTest::LayAllButOneOpen, &MineCloseTest::WinDirectly},
        {"winning press that spreads", &MineCloseTest::LayOneBomb, &MineCloseTest::WinInsideASpread},
        {"mark", &MineCloseTest::LayOneBomb, &MineCloseTest::Mark},
        {"Restart", &MineCloseTest::LayOneBomb, &MineCloseTest::Restart},
        {"Restart without memory for the board", &MineCloseTest::LayOneBomb, &MineCloseTest::RestartWithoutMemory},
        {"About", &MineCloseTest::LayOneBomb, &MineCloseTest::About},
    };
    for (const CloseKind& kind : closeKinds) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(kind.name) + ", then " + input.name);
            if (!m_frame)
                OpenGame();
            (this->*input.lay)();
            MessageRecorder::Reset();
            const std::vector<std::uint16_t> before = Words();

            (this->*kind.close)();
            ASSERT_TRUE(m_frame) << "the frame went before the input queued behind its close";
            (this->*input.act)();

            EXPECT_TRUE(MessageRecorder::shown.empty());
            EXPECT_EQ(Words(), before);
            ExpectTheFrameToGo();
        }
    }
}

TEST_F(MineCloseTest, TwoCloseRequestsInOneBusySpellEndTheGame)
{
    for (const CloseKind& first : closeKinds) {
        for (const CloseKind& second : closeKinds) {
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            if (!m_frame)
                OpenGame();
            LayBoard(ONE_BOMB);
            MessageRecorder::Reset();
            int closeEvents = 0;
            Frame()->Bind(wxEVT_CLOSE_WINDOW, [&closeEvents](wxCloseEvent& event) {
                ++closeEvents;
                event.Skip();
            });

            (this->*first.close)();
            ASSERT_TRUE(m_frame);
            // The second request waits among the toolkit's events, before the idle time that
            // deletes the frame.
            if (second.close == &MineCloseTest::Exit)
                Exit();
            else
                CloseFromWindowManager(Frame());
            PumpEvents();

            EXPECT_FALSE(m_frame);
            EXPECT_TRUE(MessageRecorder::shown.empty());
            const int fromTheWindowManager = (first.close != &MineCloseTest::Exit) + (second.close != &MineCloseTest::Exit);
            EXPECT_EQ(closeEvents, fromTheWindowManager);
            GetMineApp()->m_frame = nullptr;
        }
    }
}

// The toolkit takes no close request while a modal box stands: the game goes on as if none came.
TEST_F(MineCloseTest, TheWindowManagersCloseIsNotTakenWhileABoxStands)
{
    struct Case {
        Input input;
        const char* text;
        bool wins;
    };
    const Case cases[] = {
        {{"winning press", &MineCloseTest::LayAllButOneOpen, &MineCloseTest::WinDirectly},
         "Nice! You found all the bombs!", true},
        {{"winning press that spreads", &MineCloseTest::LayOneBomb, &MineCloseTest::WinInsideASpread},
         "Nice! You found all the bombs!", true},
        {{"Restart without memory for the board", &MineCloseTest::LayOneBomb, &MineCloseTest::RestartWithoutMemory},
         "There is not enough memory for a new board.", false},
        {{"About", &MineCloseTest::LayOneBomb, &MineCloseTest::About}, "Caskarro", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the window manager's close while the box of ") + c.input.name + " stands");
        if (!m_frame)
            OpenGame();
        (this->*c.input.lay)();
        MessageRecorder::Reset();
        MessageRecorder::whileModal = [this] { CloseFromWindowManager(Frame()); };

        (this->*c.input.act)();
        PumpEvents();

        ASSERT_EQ(MessageRecorder::shown.size(), 1u);
        EXPECT_EQ(MessageRecorder::shown[0].text, c.text);
        EXPECT_FALSE(MessageRecorder::whileModal) << "the close was sent while the box stood";
        ASSERT_TRUE(m_frame) << "the close was taken under the box";
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(m_frame.get()));
        EXPECT_TRUE(Frame()->IsShown());
        if (c.wins) {
            EXPECT_EQ(Field().m_hiddenSafeCount, 0);
            EXPECT_EQ(StatusText(), "1 bombs  0 remaining cells");
            EXPECT_TRUE(GroundIsRed(9, 9)) << "the bomb stays covered";
        }
        // The game still takes input: a new board is laid and shown.
        std::srand(5);
        Restart();
        Paint();
        ASSERT_NE(Field().m_cells, nullptr);
        EXPECT_GT(Field().m_hiddenSafeCount, 0);
        EXPECT_EQ(StatusText(), wxString::Format("%d bombs  %d remaining cells", Field().m_bombCount,
                                                 Field().m_hiddenSafeCount));

        CloseFromWindowManager(Frame());
        PumpEvents();
        EXPECT_FALSE(m_frame) << "a close after the box does not end the game";
        GetMineApp()->m_frame = nullptr;
    }
}

} // namespace
