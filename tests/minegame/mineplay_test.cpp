// Play on fixed boards: marking, uncovering with spreading, winning and losing.
#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "minegamefixture.h"

#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace {

// A 10 x 10 board with five bombs placed far apart, which leaves wide empty regions for spreading
// to cross.
const std::vector<std::string> SCATTERED = {
    "..........",
    "..........",
    "....*.....",
    "..........",
    "*.........",
    "..........",
    ".......*..",
    "..........",
    "..*.......",
    ".........*",
};

using Cell = std::pair<int, int>;

// The cells a press on start opens, found breadth-first, so independently of the game's own order.
std::set<Cell> ExpectedOpening(const BoardPicture& board, Cell start, const std::set<Cell>& marked)
{
    // The start cell is opened whatever its word, and a cell goes into the open set once, when it
    // is first found.
    std::set<Cell> open = {start};
    std::deque<Cell> waiting = {start};
    while (!waiting.empty()) {
        auto [x, y] = waiting.front();
        waiting.pop_front();
        // A numbered cell or a bomb is opened but does not spread any further.
        if (board.Word(x, y) & (CELL_COUNT | CELL_BOMB))
            continue;
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            for (int nx = x - 1; nx <= x + 1; ++nx) {
                Cell next(nx, ny);
                bool onBoard = nx >= 0 && nx < board.width && ny >= 0 && ny < board.height;
                // Marked cells are never opened, so they also stop the spreading behind them.
                if (onBoard && !open.count(next) && !marked.count(next)) {
                    open.insert(next);
                    waiting.push_back(next);
                }
            }
        }
    }
    return open;
}

class MinePlayTest : public MineGameTest {
protected:
    // Every cell whose hidden bit is clear, whatever its other bits.
    std::set<Cell> OpenCells()
    {
        std::set<Cell> open;
        for (int x = 0; x < Field().m_width; ++x) {
            for (int y = 0; y < Field().m_height; ++y) {
                if (!(Field().Cell(x, y) & CELL_HIDDEN))
                    open.insert({x, y});
            }
        }
        return open;
    }

    std::vector<std::uint16_t> Words()
    {
        return std::vector<std::uint16_t>(Field().m_cells, Field().m_cells + Field().m_width * Field().m_height);
    }
};

TEST_F(MinePlayTest, SpreadingFromACornerStopsAtNumbersAndMarks)
{
    struct Case {
        const char* name;
        std::set<Cell> marked;
    };
    const Case cases[] = {
        {"no marks", {}},
        {"a marked empty cell inside the region", {{1, 1}}},
        {"marks cutting off a corner", {{5, 8}, {6, 8}, {6, 9}}},
    };
    // The picture is parsed once for the expected counts. The board itself is laid again for each
    // case, so marks from one case do not carry into the next.
    BoardPicture board = BoardFromRows(SCATTERED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayBoard(SCATTERED);
        for (const Cell& mark : c.marked)
            Press(wxEVT_RIGHT_DOWN, mark.first, mark.second);
        Press(wxEVT_LEFT_DOWN, 0, 0);

        std::set<Cell> expected = ExpectedOpening(board, {0, 0}, c.marked);
        EXPECT_EQ(OpenCells(), expected);
        for (const Cell& mark : c.marked)
            EXPECT_EQ(Field().Cell(mark.first, mark.second) & (CELL_HIDDEN | CELL_MARKED), CELL_HIDDEN | CELL_MARKED);
        // Each opened cell lowers the hidden safe total by one. With five bombs and, say, 60 cells
        // opened, 35 remain.
        EXPECT_EQ(Field().m_hiddenSafeCount, 100 - board.bombCount - static_cast<int>(expected.size()));
        // Some safe cells stay hidden, so no game is won, and no message may come.
        EXPECT_GT(Field().m_hiddenSafeCount, 0);
        EXPECT_TRUE(MessageRecorder::shown.empty());
    }
}

// Set by the message box below to show what the board looked like at the moment the message
// appeared.
bool BombHiddenWhenMessageShown = false;

int ShowAndLookAtTheBoard(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // The test treats (9, 9) as the bomb of ONE_BOMB, the one cell it never opens.
    BombHiddenWhenMessageShown = GetMineApp()->m_field.Cell(9, 9) & CELL_HIDDEN;
    return MessageRecorder::Show(text, caption, style, parent);
}

TEST_F(MinePlayTest, WinningShowsTheMessageOnceBeforeUncoveringTheBombs)
{
    struct Case {
        const char* name;
        bool openAllButLast;
        Cell press;
    };
    const Case cases[] = {
        {"last cell deep inside a spreading", false, {0, 0}},
        {"last cell pressed directly", true, {8, 8}},
    };
    SetMineMessageBox(ShowAndLookAtTheBoard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder::Reset();
        BombHiddenWhenMessageShown = false;
        LayBoard(ONE_BOMB);
        // The loop condition holds the case's flag, so the first case opens nothing beforehand.
        // Unhide on the field itself skips the canvas and brings no message.
        for (int x = 0; x < 10 && c.openAllButLast; ++x) {
            for (int y = 0; y < 10; ++y) {
                if (Cell(x, y) != c.press && Cell(x, y) != Cell(9, 9))
                    Field().Unhide(x, y);
            }
        }
        Press(wxEVT_LEFT_DOWN, c.press.first, c.press.second);

        ASSERT_EQ(MessageRecorder::shown.size(), 1u);
        EXPECT_EQ(MessageRecorder::shown[0].text, "Nice! You found all the bombs!");
        EXPECT_EQ(MessageRecorder::shown[0].caption, "Drummelot");
        EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxCENTRE);
        EXPECT_EQ(MessageRecorder::shown[0].parent, Frame());
        // The bomb was still hidden when the message came, so the message comes before the bombs
        // are uncovered.
        EXPECT_TRUE(BombHiddenWhenMessageShown);
        EXPECT_EQ(OpenCells().size(), 100u);
        // Winning uncovers the bomb without marking it exploded.
        EXPECT_FALSE(Field().Cell(9, 9) & CELL_EXPLODED);
        EXPECT_EQ(StatusText(), "1 bombs  0 remaining cells");
    }
}

TEST_F(MinePlayTest, LosingExplodesThatBombOpensEverythingAndSaysNothing)
{
    LayBoard(SCATTERED);
    // Marks go on one bomb, at (4, 2), and on one safe cell, at (3, 3), before the press on the
    // bomb at (7, 6).
    Press(wxEVT_RIGHT_DOWN, 4, 2);
    Press(wxEVT_RIGHT_DOWN, 3, 3);
    Press(wxEVT_LEFT_DOWN, 7, 6);

    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(OpenCells().size(), 100u);
    // After a loss every cell is open, including the marked safe cell, so no hidden safe cell is
    // left.
    EXPECT_EQ(Field().m_hiddenSafeCount, 0);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            bool pressed = x == 7 && y == 6;
            // Only the pressed bomb is marked exploded. The other bombs are merely uncovered.
            EXPECT_EQ(static_cast<bool>(Field().Cell(x, y) & CELL_EXPLODED), pressed) << x << "," << y;
        }
    }
    EXPECT_TRUE(Field().Cell(4, 2) & CELL_MARKED);
    EXPECT_TRUE(Field().Cell(3, 3) & CELL_MARKED);
}

TEST_F(MinePlayTest, MarkGesturesDuringPlay)
{
    LayBoard(SCATTERED);
    // Cell (3, 1) touches the bomb at (4, 2), so it opens alone.
    Press(wxEVT_LEFT_DOWN, 3, 1);
    ASSERT_EQ(OpenCells(), std::set<Cell>({{3, 1}}));

    struct Step {
        wxEventType type;
        bool shift;
        Cell cell;
        std::uint16_t flagsAfter;
    };
    // A right press and a shift-left press both put a mark on a hidden cell, and a right press
    // takes the mark away again, with or without shift. Each step starts from the state the
    // previous one left.
    const Step steps[] = {
        {wxEVT_RIGHT_DOWN, false, {5, 5}, CELL_HIDDEN | CELL_MARKED},
        {wxEVT_LEFT_DOWN, false, {5, 5}, CELL_HIDDEN | CELL_MARKED},  // a marked cell does not open
        {wxEVT_RIGHT_DOWN, false, {5, 5}, CELL_HIDDEN},
        {wxEVT_LEFT_DOWN, true, {5, 5}, CELL_HIDDEN | CELL_MARKED},
        {wxEVT_RIGHT_DOWN, true, {5, 5}, CELL_HIDDEN},
        {wxEVT_RIGHT_DOWN, false, {3, 1}, 0},  // an open cell takes no mark while the game goes on
        {wxEVT_LEFT_DOWN, true, {3, 1}, 0},
    };
    for (const Step& step : steps) {
        Press(step.type, step.cell.first, step.cell.second, step.shift);
        EXPECT_EQ(Field().Cell(step.cell.first, step.cell.second) & (CELL_HIDDEN | CELL_MARKED), step.flagsAfter)
            << "after a press on " << step.cell.first << "," << step.cell.second;
    }
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(MinePlayTest, OtherMouseEventsAndPressesBeyondTheBoardDoNothing)
{
    LayBoard(SCATTERED);
    std::vector<std::uint16_t> before = Words();
    // None of these events is a left or right press, and none may change a cell.
    for (wxEventType type : {wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION,
                             wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_ENTER_WINDOW,
                             wxEVT_LEAVE_WINDOW})
        Press(type, 0, 0);
    int boardWidth = 10 * Canvas()->CellWidth();
    int boardHeight = 10 * Canvas()->CellHeight();
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
        // The board's width and height in pixels lie one pixel past the last column and the last
        // row, so these presses fall off the board.
        PressAt(type, boardWidth, 1);
        PressAt(type, 1, boardHeight);
        PressAt(type, boardWidth + 40, boardHeight + 40);
    }
    EXPECT_EQ(Words(), before);
}

// Each cell on an edge touches a bomb, so that a left press opens that cell alone.
const std::vector<std::string> EDGE_CELLS_NUMBERED = {
    "..........",
    ".....*....",
    ".*........",
    "........*.",
    "..........",
    "..........",
    "..........",
    "..........",
    ".....*..*.",
    "..........",
};

TEST_F(MinePlayTest, PressesOffTheBoardOnEverySideAreIgnored)
{
    const int cw = Canvas()->CellWidth();
    const int ch = Canvas()->CellHeight();
    const int right = 10 * cw;
    const int bottom = 10 * ch;
    // Marks the cases whose press must change nothing.
    const Cell none(-1, -1);
    struct Case {
        const char* name;
        int px;
        int py;
        Cell cell;
    };
    // A button held after a press on the board brings presses from anywhere to it.
    const Case cases[] = {
        {"one pixel left", -1, 2 * ch + ch / 2, none},
        {"almost a cell left", -(cw - 1), 2 * ch + ch / 2, none},
        {"a cell left", -cw, 2 * ch + ch / 2, none},
        {"one pixel above", 4 * cw + cw / 2, -1, none},
        {"almost a cell above", 4 * cw + cw / 2, -(ch - 1), none},
        {"above and left of the corner", -1, -1, none},
        {"one pixel right", right, 2 * ch + ch / 2, none},
        {"one pixel below", 4 * cw + cw / 2, bottom, none},
        {"left edge", 0, 2 * ch + ch / 2, {0, 2}},
        {"top edge", 4 * cw + cw / 2, 0, {4, 0}},
        {"right edge", right - 1, 2 * ch + ch / 2, {9, 2}},
        {"bottom edge", 4 * cw + cw / 2, bottom - 1, {4, 9}},
        {"bottom right corner", right - 1, bottom - 1, {9, 9}},
    };
    for (const Case& c : cases) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
            SCOPED_TRACE(std::string(c.name) + (type == wxEVT_LEFT_DOWN ? ", left press" : ", right press"));
            LayBoard(EDGE_CELLS_NUMBERED);
            std::vector<std::uint16_t> expected = Words();
            // A left press only clears the hidden bit of the one numbered edge cell, and a right
            // press only adds a mark.
            if (c.cell != none) {
                // Words are stored row by row, so cell (x, y) sits at y * 10 + x.
                std::uint16_t& word = expected[c.cell.second * 10 + c.cell.first];
                word = type == wxEVT_LEFT_DOWN ? word & ~CELL_HIDDEN : word | CELL_MARKED;
            }
            PressAt(type, c.px, c.py);
            EXPECT_EQ(Words(), expected);
        }
    }
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(MinePlayTest, AfterTheEndOnlyTheMarkGestureActs)
{
    LayBoard(SCATTERED);
    // Cell (0, 4) holds a bomb, so this press loses the game and opens every cell.
    Press(wxEVT_LEFT_DOWN, 0, 4);
    ASSERT_EQ(Field().m_hiddenSafeCount, 0);
    MessageRecorder::Reset();

    // After the end the mark gestures still toggle marks, even on open cells.
    Press(wxEVT_RIGHT_DOWN, 1, 1);
    Press(wxEVT_LEFT_DOWN, 0, 4, true);
    EXPECT_TRUE(Field().Cell(1, 1) & CELL_MARKED);
    EXPECT_TRUE(Field().Cell(0, 4) & CELL_MARKED);
    Press(wxEVT_RIGHT_DOWN, 1, 1);
    EXPECT_FALSE(Field().Cell(1, 1) & CELL_MARKED);

    std::vector<std::uint16_t> before = Words();
    Press(wxEVT_LEFT_DOWN, 5, 5);
    Press(wxEVT_LEFT_DOWN, 0, 4);
    // Left presses without shift change nothing once the game is over.
    EXPECT_EQ(Words(), before);
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(StatusText(), "5 bombs  0 remaining cells");
}

}
