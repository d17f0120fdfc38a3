// Thousands of random gestures, keys and menu commands on the running game, checking the board
// after every event.
#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "minegamefixture.h"
#include "randominput.h"
#include "wxtest.h"

#include <wx/app.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Empty when the totals and counts agree with the cells; otherwise what is wrong.
std::string BoardFault(const MineField& field)
{
    if (!field.m_cells)
        return "the board has no cells";
    int bombs = 0;
    int hiddenSafe = 0;
    int exploded = 0;
    int hidden = 0;
    for (int y = 0; y < field.m_height; ++y) {
        for (int x = 0; x < field.m_width; ++x) {
            const std::uint16_t cell = field.Cell(x, y);
            int neighbours = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if ((nx != x || ny != y) && field.Contains(nx, ny) && (field.Cell(nx, ny) & CELL_BOMB))
                        ++neighbours;
                }
            }
            if ((cell & CELL_COUNT) != neighbours)
                return "cell " + std::to_string(x) + "," + std::to_string(y) + " counts its neighbours wrongly";
            if ((cell & CELL_EXPLODED) && !(cell & CELL_BOMB))
                return "an exploded cell holds no bomb";
            bombs += (cell & CELL_BOMB) != 0;
            hiddenSafe += (cell & CELL_HIDDEN) && !(cell & CELL_BOMB);
            hidden += (cell & CELL_HIDDEN) != 0;
            exploded += (cell & CELL_EXPLODED) != 0;
        }
    }
    if (bombs != field.m_bombCount)
        return "bomb total " + std::to_string(field.m_bombCount) + ", cells hold " + std::to_string(bombs);
    if (hiddenSafe != field.m_hiddenSafeCount)
        return "hidden safe total " + std::to_string(field.m_hiddenSafeCount) + ", cells hold " +
               std::to_string(hiddenSafe);
    if (exploded > 1)
        return "more than one bomb exploded";
    if (exploded == 1 && hidden != 0)
        return "cells stay hidden after an explosion";
    return "";
}

class MineSoakTest;
MineSoakTest* Soaking = nullptr;

int AnswerRandomly(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// Stands for the window manager's close among the menu commands.
const int CLOSE_REQUEST = -1;

class MineSoakTest : public MineGameTest {
public:
    // Answers with one of the box's buttons. Some boxes stand in a real modal loop, whose idle time
    // would delete a closed frame, and some of those get the window manager's close while they
    // stand, which the toolkit does not take: the game goes on.
    int Answer(const wxString& text, const wxString& caption, long style, wxWindow* parent)
    {
        MessageRecorder::answers.push_back(m_input->AnswerFor(style));
        if (m_input->Chance(50))
            return MessageRecorder::Show(text, caption, style, parent);
        ++m_modalBoxes;
        if (m_input->Chance(50)) {
            ++m_closesUnderABox;
            MessageRecorder::whileModal = [this] { CloseFromWindowManager(Frame()); };
        }
        return MessageRecorder::ShowModal(text, caption, style, parent);
    }

protected:
    void SetUp() override
    {
        MineGameTest::SetUp();
        Soaking = this;
        SetMineMessageBox(AnswerRandomly);
    }

    void TearDown() override
    {
        Soaking = nullptr;
        m_input = nullptr;
        MineGameTest::TearDown();
    }

    // Exit from the menu or the window manager's close, through the real frame.
    void Close()
    {
        ++m_closes;
        m_closePending = true;
        if (m_input->Chance(50))
            Command(ID_MINE_EXIT);
        else
            Frame()->Close(m_input->Chance(50));
    }

    // Sends the events of seed, stopping at the first broken board; returns how many events went.
    int Soak(unsigned seed, int gestures)
    {
        RandomInput input(seed);
        // Presses with the left button open cells; mostly those, so that games get finished.
        input.SetButtonWeights(8, 2, 1);
        m_input = &input;
        std::srand(seed);
        Restart();
        int events = 0;
        std::string fault;
        // Input sent after a close and before the next pump is input queued behind the close request.
        const std::function<void()> check = [&] {
            ++events;
            if (m_closePending) {
                m_closePending = false;
                // The frame goes at idle time, never under the handler that took the close.
                if (!m_frame && fault.empty())
                    fault = "the frame was deleted under the handler that saw the close request";
                m_closing = true;
                m_wordsAtClose = Words();
                m_shownAtClose = MessageRecorder::shown.size();
            }
            if (events % 16 == 0) {
                PumpEvents();
                if (m_closing && m_frame && fault.empty())
                    fault = "the frame stays after its close request";
            }
            if (fault.empty())
                fault = Check();
            if (!m_frame && fault.empty())
                Reopen(input);
        };
        // Easy comes up most, since its games are the ones random play finishes.
        const std::vector<int> commands = {ID_MINE_RESTART, ID_MINE_EASY,   ID_MINE_EASY,      ID_MINE_EASY,
                                           ID_MINE_EASY,    ID_MINE_EASY,   ID_MINE_MEDIUM,    ID_MINE_DIFFICULT,
                                           ID_MINE_ABOUT,   ID_MINE_ABOUT,  ID_MINE_ABOUT,     ID_MINE_ABOUT,
                                           ID_MINE_EXIT,    CLOSE_REQUEST};
        const std::vector<int> keys = {' ', 'r', 'x', WXK_RETURN, WXK_LEFT, WXK_DOWN, WXK_F1, WXK_DELETE};
        for (int gesture = 0; gesture < gestures && fault.empty(); ++gesture) {
            const int kind = input.Below(100);
            const int command = input.Pick(commands);
            // A finished game leaves nothing to play: the player soon starts another.
            if (Field().m_hiddenSafeCount == 0 && input.Chance(30)) {
                Restart();
                check();
            } else if (kind < 88) {
                input.MouseGesture(Canvas(), check, [&] { return Aim(input); });
            } else if (kind < 97) {
                input.Key(Canvas(), input.Pick(keys), check);
            } else if (command == ID_MINE_EXIT || command == CLOSE_REQUEST) {
                Close();
                check();
            } else if (command == ID_MINE_RESTART) {
                Restart();
                check();
            } else {
                Command(command);
                check();
            }
        }
        PumpEvents();
        EXPECT_EQ(fault, "") << "seed " << seed << ", after event " << events;
        return events;
    }

    // The program started again after a close, on a board drawn from the soak's own numbers.
    void Reopen(RandomInput& input)
    {
        m_closing = false;
        OpenGame();
        std::srand(input.Below(1 << 30));
        Restart();
    }

    // The gestures aim by the board window's size, which a new level changes only once the X server
    // has answered the frame's resize, in its own time: the game goes on when it has.
    void Restart()
    {
        Command(ID_MINE_RESTART);
        if (!m_frame || Frame()->CloseRequested())
            return;
        const wxSize board(Canvas()->m_boardWidth * Canvas()->CellWidth(),
                           Canvas()->m_boardHeight * Canvas()->CellHeight());
        EXPECT_TRUE(PumpUntil([this, board] { return Canvas()->GetClientSize() == board; }))
            << "the board window never took the new level's size";
    }

    // Most gestures start on a hidden cell without a bomb, as a lucky player would pick, and mostly on
    // one without a mark, so that games are also won.
    wxPoint Aim(RandomInput& input)
    {
        const wxSize size = Canvas()->GetClientSize();
        const wxPoint anywhere(input.Below(size.x), input.Below(size.y));
        if (input.Chance(2))
            return anywhere;
        std::vector<wxPoint> unmarked;
        std::vector<wxPoint> marked;
        for (int y = 0; y < Field().m_height; ++y) {
            for (int x = 0; x < Field().m_width; ++x) {
                const std::uint16_t cell = Field().Cell(x, y);
                if ((cell & (CELL_HIDDEN | CELL_BOMB)) == CELL_HIDDEN)
                    (cell & CELL_MARKED ? marked : unmarked).emplace_back(x, y);
            }
        }
        const std::vector<wxPoint>& safe = marked.empty() || (!unmarked.empty() && input.Chance(70)) ? unmarked : marked;
        if (safe.empty())
            return anywhere;
        const wxPoint cell = input.Pick(safe);
        return wxPoint(cell.x * Canvas()->CellWidth() + input.Below(Canvas()->CellWidth()),
                       cell.y * Canvas()->CellHeight() + input.Below(Canvas()->CellHeight()));
    }

    std::vector<std::uint16_t> Words()
    {
        return std::vector<std::uint16_t>(Field().m_cells, Field().m_cells + Field().m_width * Field().m_height);
    }

    std::string Check()
    {
        if (m_closing) {
            if (Words() != m_wordsAtClose)
                return "the board changed after a close request";
            if (MessageRecorder::shown.size() != m_shownAtClose)
                return "a message box came after a close request";
            return "";
        }
        if (!m_frame || wxTheApp->IsScheduledForDestruction(m_frame.get()))
            return "the frame closed without a close request";
        if (Field().m_width != Canvas()->m_boardWidth || Field().m_height != Canvas()->m_boardHeight)
            return "the board and its window disagree on the size";
        return BoardFault(Field());
    }

    RandomInput* m_input = nullptr;
    // A close was requested during the event being sent; the check after it takes note.
    bool m_closePending = false;
    // Between a close request and the frame's deletion, with the board and the boxes shown then.
    bool m_closing = false;
    std::vector<std::uint16_t> m_wordsAtClose;
    std::size_t m_shownAtClose = 0;
    int m_closes = 0;
    int m_modalBoxes = 0;
    int m_closesUnderABox = 0;
};

int AnswerRandomly(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return Soaking->Answer(text, caption, style, parent);
}

TEST_F(MineSoakTest, RandomPlayKeepsTheTotalsEqualToTheCells)
{
    const int events = Soak(20240602, 1000);
    EXPECT_GT(events, 3000);
    // The soak reached the ends of games, not only their beginnings, closed the game, and sent the
    // window manager's close while a box stood in its own event loop.
    int wins = 0;
    for (const ShownMessage& message : MessageRecorder::shown)
        wins += message.text == "Nice! You found all the bombs!";
    EXPECT_GT(wins, 0);
    EXPECT_GT(m_closes, 0);
    EXPECT_GT(m_modalBoxes, 0);
    EXPECT_GT(m_closesUnderABox, 0);
}

} // namespace
