// Laying out a random board and changing one cell at a time.
#include "minefield.h"

#include "random.h"

#include <new>

// The nothrow form gives null when memory runs out, which is what Init checks for.
static std::uint16_t* AllocateWithNew(std::size_t count)
{
    return new (std::nothrow) std::uint16_t[count];
}

// SetCellAllocator can swap this, for example to make allocation fail.
static CellAllocator CurrentAllocator = AllocateWithNew;

CellAllocator SetCellAllocator(CellAllocator allocator)
{
    // The old function is returned so that the caller can put it back.
    CellAllocator previous = CurrentAllocator;
    CurrentAllocator = allocator;
    return previous;
}

MineField::~MineField()
{
    delete[] m_cells;
}

bool MineField::Init(int width, int height)
{
    // The old store is freed before the new one is asked for, so on failure the field has no
    // cells.
    delete[] m_cells;
    m_cells = CurrentAllocator(static_cast<std::size_t>(width) * height);
    if (!m_cells) {
        m_width = 0;
        m_height = 0;
        return false;
    }
    m_width = width;
    m_height = height;

    // One draw per cell in this order, so that one state of the generator always gives one board.
    for (int x = 0; x < width; ++x) {
        // A draw under a fifth of 32767 makes a bomb. Every cell starts hidden with a count of
        // zero.
        for (int y = 0; y < height; ++y)
            Cell(x, y) = MineRandom() / 32767.0 < 0.2 ? CELL_HIDDEN | CELL_BOMB : CELL_HIDDEN;
    }

    m_bombCount = 0;
    // Each bomb adds one to each of its up to eight neighbours on the board. Bombs get counts too,
    // and at most 8 never reaches the flag bits.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!(Cell(x, y) & CELL_BOMB))
                continue;
            ++m_bombCount;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if ((nx != x || ny != y) && Contains(nx, ny))
                        ++Cell(nx, ny);
                }
            }
        }
    }
    m_hiddenSafeCount = width * height - m_bombCount;
    return true;
}

void MineField::ToggleMark(int x, int y)
{
    // XOR flips the mark, so two calls leave the cell as it was.
    Cell(x, y) ^= CELL_MARKED;
}

void MineField::Unhide(int x, int y)
{
    std::uint16_t& cell = Cell(x, y);
    // An open cell is left alone, so each safe cell lowers the hidden-safe count only once.
    if (!(cell & CELL_HIDDEN))
        return;
    cell &= ~CELL_HIDDEN;
    if (!(cell & CELL_BOMB))
        --m_hiddenSafeCount;
}

void MineField::MarkExploded(int x, int y)
{
    Cell(x, y) |= CELL_EXPLODED;
}
