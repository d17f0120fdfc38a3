// The board window: cell geometry, the off-screen copy and a new game that gets no cells.
#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "minegamefixture.h"
#include "wxtest.h"

#include <wx/bitmap.h>

namespace {

// Each case passes the four values in the order the struct lists them and checks both units; the
// comment on each case names what it covers.
TEST(CellGeometryTest, CellIsSquareInMillimetresWithAMargin)
{
    struct Case {
        int w, h, px, py;
        int unitX, unitY;
    };
    const Case cases[] = {
        {11, 16, 38, 38, 5, 5},  // square pixels: 20 x 20
        {16, 12, 40, 30, 5, 4},  // width and height equal in millimetres: the width rule
        {11, 16, 40, 36, 6, 5},  // 17.8 truncated to 17
        {19, 23, 28, 28, 7, 7},  // the 14-point "M" at 96 dpi
    };
    for (const Case& c : cases) {
        CellUnits units = CellUnitsFromMetrics(c.w, c.h, c.px, c.py);
        EXPECT_EQ(units.unitX, c.unitX) << c.w << " " << c.h << " " << c.px << " " << c.py;
        EXPECT_EQ(units.unitY, c.unitY) << c.w << " " << c.h << " " << c.px << " " << c.py;
    }
}

using MineCanvasTest = MineGameTest;

TEST_F(MineCanvasTest, CopyIsOnePixelLargerThanTheBoardAtEveryLevel)
{
    // The cell size is read once, before any level change, to show that a new level never changes
    // it.
    int cellWidth = Canvas()->CellWidth();
    int cellHeight = Canvas()->CellHeight();
    // The levels go from the largest board to the smallest, so each step needs a smaller copy
    // instead of reusing the last one.
    for (int level : {ID_MINE_DIFFICULT, ID_MINE_MEDIUM, ID_MINE_EASY}) {
        Command(level);
        Command(ID_MINE_RESTART);
        // A restart drops the copy, and the next paint makes it again at the new board size.
        EXPECT_EQ(Canvas()->m_boardBitmap, nullptr);
        Paint();
        ASSERT_NE(Canvas()->m_boardBitmap, nullptr);
        EXPECT_EQ(Canvas()->CellWidth(), cellWidth);
        EXPECT_EQ(Canvas()->CellHeight(), cellHeight);
        EXPECT_EQ(Canvas()->m_boardBitmap->GetWidth(), Canvas()->m_boardWidth * cellWidth + 1);
        EXPECT_EQ(Canvas()->m_boardBitmap->GetHeight(), Canvas()->m_boardHeight * cellHeight + 1);
    }
}

// After the status line is overwritten, a repaint from Refresh must leave it alone, which shows
// that only the first paint of a game writes it.
TEST_F(MineCanvasTest, OnlyTheFirstPaintOfAGameWritesTheStatusLine)
{
    Command(ID_MINE_RESTART);
    Paint();
    EXPECT_TRUE(StatusText().EndsWith(" remaining cells"));

    Frame()->SetStatusText("exposed", 0);
    Canvas()->Refresh();
    Paint();
    EXPECT_EQ(StatusText(), "exposed");
}

// Returns null for any size, so a game started while this allocator is set gets no cells.
std::uint16_t* FailToAllocate(std::size_t)
{
    return nullptr;
}

TEST_F(MineCanvasTest, NewGameWithoutCellsShowsAnEmptyBoardAndSaysSo)
{
    // A cell is opened first, so the game is already under way when the restart fails; Reset then
    // forgets any box from that press.
    Press(wxEVT_LEFT_DOWN, 3, 3);
    MessageRecorder::Reset();

    // The old allocator comes back right after the restart, so only that one game lacks cells and
    // the later restart gets memory again.
    CellAllocator previous = SetCellAllocator(FailToAllocate);
    Command(ID_MINE_DIFFICULT);
    Command(ID_MINE_RESTART);
    SetCellAllocator(previous);
    Paint();

    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Caskarro");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxCENTRE);
    EXPECT_EQ(Field().m_cells, nullptr);
    // The board still takes the Difficult size, 25 by 20 cells, and the frame is sized for it even
    // though there are no cells.
    EXPECT_EQ(Canvas()->m_boardWidth, 25);
    EXPECT_EQ(Frame()->GetClientSize(), wxSize(25 * Canvas()->CellWidth(), 20 * Canvas()->CellHeight()));
    EXPECT_EQ(Canvas()->m_boardBitmap, nullptr);
    EXPECT_EQ(StatusText(), "");

    // Nothing may reach the cells the field does not have.
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN})
        Press(type, 24, 19);
    // Presses at both far corners, a redraw of the full range and a repaint must not show a second
    // box or write the status line.
    Press(wxEVT_LEFT_DOWN, 0, 0, true);
    Canvas()->RefreshField(0, 0, 24, 19);
    Canvas()->Refresh();
    Paint();
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(MessageRecorder::shown.size(), 1u);

    // A restart with the normal allocator brings back the cells, the copy and the status line.
    Command(ID_MINE_RESTART);
    Paint();
    EXPECT_EQ(Field().m_width, 25);
    ASSERT_NE(Canvas()->m_boardBitmap, nullptr);
    EXPECT_TRUE(StatusText().EndsWith(" remaining cells"));
}

}
