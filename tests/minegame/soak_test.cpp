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

RandomInput* Input = nullptr;

int AnswerRandomly(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    MessageRecorder::Show(text, caption, style, parent);
    return Input->AnswerFor(style);
}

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

class MineSoakTest : public MineGameTest {
protected:
    void SetUp() override
    {
        MineGameTest::SetUp();
        SetMineMessageBox(AnswerRandomly);
    }

    void TearDown() override
    {
        Input = nullptr;
        MineGameTest::TearDown();
    }

    // Sends the events of seed, stopping at the first broken board; returns how many events went.
    int Soak(unsigned seed, int gestures)
    {
        RandomInput input(seed);
        // Presses with the left button open cells; mostly those, so that games get finished.
        input.SetButtonWeights(8, 2, 1);
        Input = &input;
        std::srand(seed);
        Command(ID_MINE_RESTART);
        int events = 0;
        std::string fault;
        const std::function<void()> check = [&] {
            ++events;
            if (events % 16 == 0)
                PumpEvents();
            if (fault.empty())
                fault = Check();
        };
        // Exit is left out, since the soak needs the window; Easy comes up most, since its games are
        // the ones random play finishes.
        const std::vector<int> commands = {ID_MINE_RESTART, ID_MINE_EASY,   ID_MINE_EASY,      ID_MINE_EASY,
                                           ID_MINE_EASY,    ID_MINE_EASY,   ID_MINE_MEDIUM,    ID_MINE_DIFFICULT,
                                           ID_MINE_ABOUT,   ID_MINE_ABOUT,  ID_MINE_ABOUT,     ID_MINE_ABOUT};
        const std::vector<int> keys = {' ', 'r', 'x', WXK_RETURN, WXK_LEFT, WXK_DOWN, WXK_F1, WXK_DELETE};
        for (int gesture = 0; gesture < gestures && fault.empty(); ++gesture) {
            const int kind = input.Below(100);
            // A finished game leaves nothing to play: the player soon starts another.
            if (Field().m_hiddenSafeCount == 0 && input.Chance(30)) {
                Command(ID_MINE_RESTART);
                check();
            } else if (kind < 88) {
                input.MouseGesture(Canvas(), check, [&] { return Aim(input); });
            } else if (kind < 97) {
                input.Key(Canvas(), input.Pick(keys), check);
            } else {
                Command(input.Pick(commands));
                check();
            }
        }
        PumpEvents();
        EXPECT_EQ(fault, "") << "seed " << seed << ", after event " << events;
        return events;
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

    std::string Check()
    {
        if (!m_frame || wxTheApp->IsScheduledForDestruction(m_frame.get()))
            return "the frame closed";
        if (Field().m_width != Canvas()->m_boardWidth || Field().m_height != Canvas()->m_boardHeight)
            return "the board and its window disagree on the size";
        return BoardFault(Field());
    }
};

TEST_F(MineSoakTest, RandomPlayKeepsTheTotalsEqualToTheCells)
{
    const int events = Soak(20240602, 1000);
    EXPECT_GT(events, 3000);
    // The soak reached the ends of games, not only their beginnings.
    int wins = 0;
    for (const ShownMessage& message : MessageRecorder::shown)
        wins += message.text == "Nice! You found all the bombs!";
    EXPECT_GT(wins, 0);
}

} // namespace
