// Boards for the tests, computed here independently of the game's own code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Cell words of a board whose bombs are given as rows of '*' (bomb) and '.' (no bomb), every cell
// hidden, row after row; the counts come from looking at each cell's neighbours.
struct BoardPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> words;
    int bombCount = 0;

    std::uint16_t Word(int x, int y) const { return words[y * width + x]; }
};

BoardPicture BoardFromRows(const std::vector<std::string>& rows);

// An Easy board whose one bomb lies in the bottom right corner: a press on the top left cell
// spreads over the whole board and wins.
extern const std::vector<std::string> ONE_BOMB;

// The board that width x height draws of rand() % 32768 give, column by column, bomb iff r <= 6553.
BoardPicture BoardFromRand(int width, int height);
