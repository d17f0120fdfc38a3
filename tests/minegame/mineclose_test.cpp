// Closing the frame while input is still queued or while a message box stands over the game.
#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "minegamefixture.h"
#include "wxtest.h"

#include <functional>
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
    void CloseRequest() { Frame()->Close(false); }
    const std::vector<CloseKind> closeKinds = {
        {"Exit", &MineCloseTest::Exit},
        {"close request", &MineCloseTest::CloseRequest},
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
            (this->*input.act)();

            EXPECT_TRUE(MessageRecorder::shown.empty());
            EXPECT_EQ(Words(), before);
            ExpectTheFrameToGo();
        }
    }
}

TEST_F(MineCloseTest, CloseWhileABoxStandsEndsTheGameOnceTheBoxHasGone)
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
    for (const CloseKind& kind : closeKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " while the box of " + c.input.name + " stands");
            if (!m_frame)
                OpenGame();
            (this->*c.input.lay)();
            MessageRecorder::Reset();
            MessageRecorder::whileModal = [this, &kind] { (this->*kind.close)(); };

            (this->*c.input.act)();

            ASSERT_EQ(MessageRecorder::shown.size(), 1u);
            EXPECT_EQ(MessageRecorder::shown[0].text, c.text);
            EXPECT_FALSE(MessageRecorder::whileModal);
            if (c.wins) {
                EXPECT_EQ(Field().m_hiddenSafeCount, 0);
                EXPECT_EQ(Field().Cell(9, 9) & CELL_HIDDEN, 0);
            }
            ExpectTheFrameToGo();
        }
    }
}

}
