// Independent board computation for the tests.
#include "boardpicture.h"

#include "minefield.h"

#include <cstdlib>

// Builds each cell's word as hidden, plus the bomb flag when set, OR'ed with the count of bombs
// among the up to eight cells around it. Neighbours off the board are skipped, so a corner cell
// has at most three. bombs must hold width * height entries, row after row. Example: in ONE_BOMB
// the bomb at (9, 9) gives (8, 8), (9, 8) and (8, 9) a count of 1.
static void AddCounts(BoardPicture& board, const std::vector<bool>& bombs)
{
    // assign sets every word back to zero, so each cell below is written from a clean start.
    board.words.assign(board.width * board.height, 0);
    board.bombCount = 0;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx;
                    int ny = y + dy;
                    bool onBoard = nx >= 0 && nx < board.width && ny >= 0 && ny < board.height;
                    // (dx || dy) leaves the cell itself out, so a bomb cell counts only its
                    // neighbours.
                    if ((dx || dy) && onBoard && bombs[ny * board.width + nx])
                        ++count;
                }
            }
            bool bomb = bombs[y * board.width + x];
            board.bombCount += bomb;
            board.words[y * board.width + x] = CELL_HIDDEN | (bomb ? CELL_BOMB : 0) | count;
        }
    }
}

// The width comes from the first row, so rows must not be empty and every row must have that
// length, since bombs is indexed as y * width + x.
BoardPicture BoardFromRows(const std::vector<std::string>& rows)
{
    BoardPicture board;
    board.height = static_cast<int>(rows.size());
    board.width = static_cast<int>(rows.front().size());
    std::vector<bool> bombs;
    for (const std::string& row : rows) {
        for (char c : row)
            bombs.push_back(c == '*');
    }
    AddCounts(board, bombs);
    return board;
}

BoardPicture BoardFromRand(int width, int height)
{
    BoardPicture board;
    board.width = width;
    board.height = height;
    std::vector<bool> bombs(width * height);
    // x is the outer loop, so rand() is drawn column by column; swapping the loops would give a
    // different board for the same seed.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            bombs[y * width + x] = std::rand() % 32768 <= 6553;
    }
    AddCounts(board, bombs);
    return board;
}

const std::vector<std::string> ONE_BOMB = {
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    ".........*",
};
