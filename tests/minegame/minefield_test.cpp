// The mine field model, without a window.
#include "boardpicture.h"
#include "minefield.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Compares every cell word of the field with the picture, then checks that the totals describe a
// fresh board on which every safe cell is still hidden. The sizes are asserted first, so the cell
// loop never reads past either board.
void ExpectBoard(const MineField& field, const BoardPicture& expected)
{
    ASSERT_EQ(field.m_width, expected.width);
    ASSERT_EQ(field.m_height, expected.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x)
            EXPECT_EQ(field.Cell(x, y), expected.Word(x, y)) << "cell " << x << "," << y;
    }
    EXPECT_EQ(field.m_bombCount, expected.bombCount);
    // For example, a 10 x 10 picture with 12 bombs needs a hidden safe total of 88.
    EXPECT_EQ(field.m_hiddenSafeCount, expected.width * expected.height - expected.bombCount);
}

// An allocator that always returns null, so that Init is left with no cells to fill.
std::uint16_t* FailToAllocate(std::size_t)
{
    return nullptr;
}

TEST(MineFieldTest, InitLaysTheBoardThatTheGeneratorGives)
{
    struct Case {
        unsigned seed;
        int width;
        int height;
    };
    // Besides the three level sizes, single rows, single columns and a lone cell leave cells short
    // of some of their neighbours.
    const Case cases[] = {{1, 10, 10}, {42, 15, 15}, {2024, 25, 20}, {7, 1, 1}, {99, 3, 1}, {5, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", " << c.width << " x " << c.height);
        MineField field;
        std::srand(c.seed);
        ASSERT_TRUE(field.Init(c.width, c.height));
        // The second Init must replace the first board and draw from rand just as the first did,
        // so the expected picture is the second of two generated from the same seed.
        ASSERT_TRUE(field.Init(c.width, c.height));
        // The draw that follows both Inits, kept to check that the generator below ends at the
        // same place in the sequence.
        int nextDraw = std::rand();

        std::srand(c.seed);
        BoardFromRand(c.width, c.height);
        BoardPicture second = BoardFromRand(c.width, c.height);
        ExpectBoard(field, second);
        // Exactly one draw per cell.
        EXPECT_EQ(std::rand(), nextDraw);
    }
}

TEST(MineFieldTest, CountsCoverCornerEdgeAndInnerNeighbours)
{
    // A 3 x 3 board has all three kinds of cell; many seeds give many of its bomb patterns.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        MineField field;
        std::srand(seed);
        ASSERT_TRUE(field.Init(3, 3));
        std::srand(seed);
        ExpectBoard(field, BoardFromRand(3, 3));
    }
}

TEST(MineFieldTest, UnhideOpensOnceAndCountsOnlySafeCells)
{
    MineField field;
    std::srand(3);
    ASSERT_TRUE(field.Init(25, 20));
    int bombs = field.m_bombCount;
    // Each cell is opened twice. The second Unhide must leave the word and the hidden safe total
    // as the first left them, and a bomb never lowers that total.
    for (int x = 0; x < 25; ++x) {
        for (int y = 0; y < 20; ++y) {
            int before = field.m_hiddenSafeCount;
            bool bomb = field.Cell(x, y) & CELL_BOMB;
            field.Unhide(x, y);
            EXPECT_FALSE(field.Cell(x, y) & CELL_HIDDEN);
            EXPECT_EQ(field.m_hiddenSafeCount, before - (bomb ? 0 : 1));
            std::uint16_t open = field.Cell(x, y);
            field.Unhide(x, y);
            EXPECT_EQ(field.Cell(x, y), open);
            EXPECT_EQ(field.m_hiddenSafeCount, before - (bomb ? 0 : 1));
        }
    }
    // All 25 x 20 cells have been opened once, so no safe cell stays hidden, and opening never
    // changes the bomb total.
    EXPECT_EQ(field.m_hiddenSafeCount, 0);
    EXPECT_EQ(field.m_bombCount, bombs);
}

TEST(MineFieldTest, ToggleMarkAndMarkExplodedTouchOnlyTheirBit)
{
    MineField field;
    std::srand(11);
    ASSERT_TRUE(field.Init(10, 10));
    // This opens at least one cell before the sweep, so marks and explosions are also tried on an
    // open cell.
    field.Unhide(4, 4);
    int bombs = field.m_bombCount;
    int hidden = field.m_hiddenSafeCount;
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            std::uint16_t word = field.Cell(x, y);
            field.ToggleMark(x, y);
            EXPECT_EQ(field.Cell(x, y), word ^ CELL_MARKED);
            field.ToggleMark(x, y);
            EXPECT_EQ(field.Cell(x, y), word);
            // The word was taken before the toggles, so after MarkExploded only the exploded bit
            // differs. The bit stays set when the loop moves on to the next cell.
            field.MarkExploded(x, y);
            EXPECT_EQ(field.Cell(x, y), word | CELL_EXPLODED);
        }
    }
    EXPECT_EQ(field.m_bombCount, bombs);
    EXPECT_EQ(field.m_hiddenSafeCount, hidden);
}

TEST(MineFieldTest, FailedInitLeavesAnEmptyFieldWithTheOldTotals)
{
    MineField field;
    std::srand(5);
    ASSERT_TRUE(field.Init(10, 10));
    int bombs = field.m_bombCount;
    int hidden = field.m_hiddenSafeCount;

    // SetCellAllocator returns the allocator it replaces, which is put back before the next Init.
    CellAllocator previous = SetCellAllocator(FailToAllocate);
    EXPECT_FALSE(field.Init(15, 15));
    SetCellAllocator(previous);
    // A failed Init clears the size and the cells but keeps the totals of the 10 x 10 board.
    EXPECT_EQ(field.m_width, 0);
    EXPECT_EQ(field.m_height, 0);
    EXPECT_EQ(field.m_cells, nullptr);
    EXPECT_EQ(field.m_bombCount, bombs);
    EXPECT_EQ(field.m_hiddenSafeCount, hidden);

    std::srand(5);
    // With the allocator restored, the same field can be built again and matches the generator.
    ASSERT_TRUE(field.Init(15, 15));
    std::srand(5);
    ExpectBoard(field, BoardFromRand(15, 15));
}

}
