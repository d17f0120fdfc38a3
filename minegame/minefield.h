// The board model of Caskarro: cells with their flags and neighbour counts, and the two totals.
#pragma once

#include <cstddef>
#include <cstdint>

enum : std::uint16_t {
    CELL_COUNT = 0x00ff,
    CELL_HIDDEN = 0x0100,
    CELL_BOMB = 0x0200,
    CELL_MARKED = 0x0400,
    CELL_EXPLODED = 0x0800,
};

// Returns a store of count cell words, or null when there is no memory for it.
using CellAllocator = std::uint16_t* (*)(std::size_t count);

// Replaces the function that allocates cell stores; returns the one it replaced.
CellAllocator SetCellAllocator(CellAllocator allocator);

class MineField {
public:
    MineField() = default;
    ~MineField();
    MineField(const MineField&) = delete;
    MineField& operator=(const MineField&) = delete;

    // Lays out a new random board; false, with an empty field, when the cells cannot be allocated.
    bool Init(int width, int height);

    // The cell operations take a column and row on the board; checking that is the caller's duty.
    void ToggleMark(int x, int y);
    void Unhide(int x, int y);
    void MarkExploded(int x, int y);

    // Always use this rather than computing the index by hand.
    std::uint16_t& Cell(int x, int y) { return m_cells[y * m_width + x]; }
    std::uint16_t Cell(int x, int y) const { return m_cells[y * m_width + x]; }

    bool Contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::uint16_t* m_cells = nullptr;
    std::int32_t m_bombCount = 0;
    std::int32_t m_hiddenSafeCount = 0;
};
