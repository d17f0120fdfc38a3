// Drawing the board, read back from the off-screen copy, and the status line.
#include "mineapp.h"
#include "minecanvas.h"
#include "minegamefixture.h"
#include "wxtest.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <vector>

namespace {

// Every count from 0 to 8 appears among the safe cells.
const std::vector<std::string> ALL_COUNTS = {
    "***.......",
    "*.*.***...",
    "***.*.*..*",
    "..........",
    ".......***",
    ".......*..",
    ".......**.",
    "***.......",
    "*.*.......",
    "**.......*",
};

// The helpers read colours back from the off-screen copy. The fixture's Near tells whether a pixel
// is close to a colour, and every count here is a sum of its results.
class MineDrawingTest : public MineGameTest {
protected:
    // Cell x runs from Left(x), its grid line, up to Left(x + 1), which is the next cell's line.
    int Left(int x) { return x * Canvas()->CellWidth(); }
    int Top(int y) { return y * Canvas()->CellHeight(); }

    // Pixels of the colour inside the cell, its outline left out.
    int Inside(const wxImage& image, int x, int y, const wxColour& colour)
    {
        // Starting one pixel in skips the top and left lines, and stopping before Top(y + 1) skips
        // the next cell's line. With 20 by 20 cells at most 19 * 19 = 361 pixels count.
        int count = 0;
        for (int py = Top(y) + 1; py < Top(y + 1); ++py) {
            for (int px = Left(x) + 1; px < Left(x + 1); ++px)
                count += Near(image, px, py, colour);
        }
        return count;
    }

    // Pixels of the colour where the diagonals run through the cell's corners, clear of the letter.
    int OnDiagonals(const wxImage& image, int x, int y, const wxColour& colour)
    {
        int count = 0;
        // CellWidth serves both axes, so the cells are taken as square. Three points near each end
        // of both diagonals give 12 points at most; the tests ask for at least 8.
        int size = Canvas()->CellWidth();
        for (int k : {1, 2, 3, size - 3, size - 2, size - 1}) {
            count += Near(image, Left(x) + k, Top(y) + k, colour);
            count += Near(image, Left(x) + k, Top(y + 1) - k, colour);
        }
        return count;
    }

    // A point of the box's ground, away from the letter and the diagonals.
    bool Ground(const wxImage& image, int x, int y, const wxColour& colour)
    {
        return Near(image, Left(x) + 2, Top(y) + Canvas()->CellHeight() / 2, colour);
    }

    // Horizontal centre of the pixels of the colour inside the cell, doubled to stay whole.
    int InkCentreTwice(const wxImage& image, int x, int y, const wxColour& colour)
    {
        // lowest starts at the right edge and highest at the left, so the first matching pixel
        // replaces both. With no match the sum is Left(x) + Left(x + 1), exactly twice the centre,
        // so ExpectLetter also checks the ink count.
        int lowest = Left(x + 1);
        int highest = Left(x);
        for (int py = Top(y) + 1; py < Top(y + 1); ++py) {
            for (int px = Left(x) + 1; px < Left(x + 1); ++px) {
                if (Near(image, px, py, colour)) {
                    lowest = std::min(lowest, px);
                    highest = std::max(highest, px);
                }
            }
        }
        // Example: with 20-pixel cells, ink from px 46 to 53 in cell 2 gives 99, against 2 * 40 +
        // 20 = 100, inside the tolerance of 4.
        return lowest + highest;
    }

    // Checks one ground point, at least 10 ink pixels, none of each absent colour, and ink centred
    // to within 2 pixels, which is 4 once doubled.
    void ExpectLetter(const wxImage& image, int x, int y, const wxColour& ground, const wxColour& ink,
                      std::vector<wxColour> absent)
    {
        SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
        EXPECT_TRUE(Ground(image, x, y, ground));
        EXPECT_GE(Inside(image, x, y, ink), 10);
        for (const wxColour& colour : absent)
            EXPECT_EQ(Inside(image, x, y, colour), 0) << colour.GetAsString().ToStdString();
        EXPECT_NEAR(InkCentreTwice(image, x, y, ink), 2 * Left(x) + Canvas()->CellWidth(), 4);
    }
};

TEST_F(MineDrawingTest, OpenCellsShowTheirCountInItsColour)
{
    LayBoard(ALL_COUNTS);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            if (!(Field().Cell(x, y) & CELL_BOMB))
                Field().Unhide(x, y);
        }
    }
    // The cells were opened on the field directly, so the whole range is redrawn into the copy
    // before it is read.
    Canvas()->RefreshField(0, 0, 9, 9);

    wxImage image = Copy();
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            std::uint16_t cell = Field().Cell(x, y);
            if (cell & CELL_BOMB)
                continue;
            // Count 0 shows green, 1 shows blue and 2 to 8 show black, each on white, and no open
            // cell shows red.
            switch (cell & CELL_COUNT) {
            case 0: ExpectLetter(image, x, y, WHITE, GREEN, {BLUE, BLACK, RED}); break;
            case 1: ExpectLetter(image, x, y, WHITE, BLUE, {GREEN, BLACK, RED}); break;
            default: ExpectLetter(image, x, y, WHITE, BLACK, {GREEN, BLUE, RED}); break;
            }
        }
    }
    // ALL_COUNTS has 3+5+6+0+3+1+2+3+2+3 = 28 bombs, and all 72 safe cells are open.
    EXPECT_EQ(StatusText(), "28 bombs  0 remaining cells");
}

TEST_F(MineDrawingTest, HiddenCellsAreGreyAndMarkedOnesShowARedM)
{
    LayBoard(ALL_COUNTS);
    Press(wxEVT_RIGHT_DOWN, 0, 0);
    Press(wxEVT_RIGHT_DOWN, 5, 5);

    wxImage image = Copy();
    // Every pixel inside an unmarked hidden cell is grey; (4, 4) is safe and untouched.
    int interior = (Canvas()->CellWidth() - 1) * (Canvas()->CellHeight() - 1);
    EXPECT_EQ(Inside(image, 4, 4, LIGHT_GREY), interior);
    ExpectLetter(image, 0, 0, LIGHT_GREY, RED, {BLUE, BLACK, GREEN});
    ExpectLetter(image, 5, 5, LIGHT_GREY, RED, {BLUE, BLACK, GREEN});
    // While play goes on, a marked cell has no red diagonals; they appear only at the end.
    EXPECT_EQ(OnDiagonals(image, 0, 0, RED), 0);
}

TEST_F(MineDrawingTest, TheEndShowsMarksBombsAndTheOneThatWentOff)
{
    LayBoard(ALL_COUNTS);
    Press(wxEVT_RIGHT_DOWN, 0, 0);  // a bomb, rightly marked
    Press(wxEVT_RIGHT_DOWN, 5, 5);  // a safe cell, wrongly marked
    Press(wxEVT_LEFT_DOWN, 9, 9);   // the bomb that goes off

    wxImage image = Copy();
    // The rightly marked bomb turns to a blue letter on grey, crossed by red diagonals.
    ExpectLetter(image, 0, 0, LIGHT_GREY, BLUE, {GREEN, BLACK});
    EXPECT_GE(OnDiagonals(image, 0, 0, RED), 8);

    // The wrongly marked safe cell keeps its red M on grey, with no diagonals.
    ExpectLetter(image, 5, 5, LIGHT_GREY, RED, {BLUE, BLACK, GREEN});
    EXPECT_EQ(OnDiagonals(image, 5, 5, RED), 0);

    // The bomb that went off has a red ground, a black letter and blue diagonals.
    EXPECT_TRUE(Ground(image, 9, 9, RED));
    EXPECT_GE(Inside(image, 9, 9, BLACK), 10);
    EXPECT_GE(OnDiagonals(image, 9, 9, BLUE), 8);

    // (2, 0) is an unmarked bomb: once the game ends it shows a black letter on red.
    ExpectLetter(image, 2, 0, RED, BLACK, {BLUE, GREEN});
}

// Only cell (5, 2) is drawn onto a white bitmap, yet its column and row lines cross the whole
// board. Points on other cells' lines and the ground of (4, 2) stay white. The loops skip the
// outermost pixel at each end.
TEST_F(MineDrawingTest, ARangeDrawsItsGridLinesAcrossTheWholeBoard)
{
    LayBoard(ALL_COUNTS);
    int width = 10 * Canvas()->CellWidth() + 1;
    int height = 10 * Canvas()->CellHeight() + 1;
    wxBitmap bitmap(width, height, -1);
    wxMemoryDC dc;
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    Canvas()->DrawField(dc, 5, 2, 5, 2);
    dc.SelectObject(wxNullBitmap);

    wxImage image = bitmap.ConvertToImage();
    for (int py = 1; py < height - 1; ++py)
        EXPECT_TRUE(Near(image, Left(5), py, BLACK)) << "column line at " << py;
    for (int px = 1; px < width - 1; ++px)
        EXPECT_TRUE(Near(image, px, Top(2), BLACK)) << "row line at " << px;
    EXPECT_TRUE(Near(image, Left(6), Top(7) + 3, WHITE));
    EXPECT_TRUE(Near(image, Left(1) + 3, Top(3), WHITE));
    EXPECT_TRUE(Ground(image, 5, 2, LIGHT_GREY));
    EXPECT_TRUE(Ground(image, 4, 2, WHITE));
}

TEST_F(MineDrawingTest, StatusLineFollowsOpeningMarkingAndTheEnd)
{
    LayBoard(ALL_COUNTS);
    // 100 cells less 28 bombs leaves 72 hidden safe cells.
    EXPECT_EQ(StatusText(), "28 bombs  72 remaining cells");
    Press(wxEVT_LEFT_DOWN, 3, 0);
    EXPECT_EQ(StatusText(), "28 bombs  71 remaining cells");
    Press(wxEVT_RIGHT_DOWN, 0, 0);
    Press(wxEVT_LEFT_DOWN, 4, 4, true);
    // Neither the mark on (0, 0) nor the press on (4, 4) changes the count.
    EXPECT_EQ(StatusText(), "28 bombs  71 remaining cells");
    // (0, 9) is a bomb; once it goes off, the count reads 0.
    Press(wxEVT_LEFT_DOWN, 0, 9);
    EXPECT_EQ(StatusText(), "28 bombs  0 remaining cells");
    Press(wxEVT_RIGHT_DOWN, 0, 0);
    // A right press after the end leaves the status line as it was.
    EXPECT_EQ(StatusText(), "28 bombs  0 remaining cells");
}

}
