// Plans winning games on the Difficult boards a running Caskarro will lay, from its first board.
//
//   bombsplan FIRST_SECOND LAST_SECOND EASY_BOMBS
//
// The program seeds the generator once with the time in seconds and lays its first, Easy board at
// once. EASY_BOMBS is that board as a user sees it after losing it: 100 characters, row after row,
// '*' for a bomb and '.' for none. The seconds from FIRST_SECOND to LAST_SECOND that the program may
// have started in are tried; the one that lays this board gives the boards of every later Restart.
// Two plans for the Difficult boards to come are printed as shell assignments: PLAN1_* on the first
// board with two empty regions, PLAN2_* on the next one whose largest empty region keeps the program
// busy for a while. RESTARTS is the number of Restarts from the board before (the Easy one, then the
// first plan's); SETUP the cells ("x,y" and blank) to open one by one first; SPREAD the cell whose
// spreading then opens the largest empty region; WIN the cell that then opens the last safe cells,
// by spreading over an empty region of its own.
#include "minefield.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

bool Empty(const MineField& field, int x, int y)
{
    return !(field.Cell(x, y) & (CELL_BOMB | CELL_COUNT));
}

// The cells a press on start opens: the start and, from every empty cell among them, its neighbours.
std::set<Cell> Opening(const MineField& field, Cell start)
{
    std::set<Cell> open = {start};
    std::vector<Cell> waiting = {start};
    while (!waiting.empty()) {
        const auto [x, y] = waiting.back();
        waiting.pop_back();
        if (!Empty(field, x, y))
            continue;
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            for (int nx = x - 1; nx <= x + 1; ++nx) {
                if (field.Contains(nx, ny) && open.insert({nx, ny}).second)
                    waiting.push_back({nx, ny});
            }
        }
    }
    return open;
}

struct Plan {
    std::vector<Cell> setup;
    Cell spread;
    Cell win;
};

// A spreading that keeps the program busy for a while: at least this many cells, found on about
// one Difficult board in three.
const std::size_t LONG_SPREAD = 60;

// False when the board has no two empty regions, or its largest opens fewer than spread cells.
bool PlanBoard(const MineField& field, std::size_t spread, Plan& plan)
{
    // One opening per empty region, the largest first.
    std::vector<std::pair<std::set<Cell>, Cell>> regions;
    std::set<Cell> seen;
    for (int y = 0; y < field.m_height; ++y) {
        for (int x = 0; x < field.m_width; ++x) {
            if (!Empty(field, x, y) || seen.count({x, y}))
                continue;
            std::set<Cell> opening = Opening(field, {x, y});
            for (const Cell& cell : opening) {
                if (Empty(field, cell.first, cell.second))
                    seen.insert(cell);
            }
            regions.push_back({opening, {x, y}});
        }
    }
    if (regions.size() < 2)
        return false;
    std::size_t largest = 0;
    for (std::size_t i = 1; i < regions.size(); ++i) {
        if (regions[i].first.size() > regions[largest].first.size())
            largest = i;
    }
    if (regions[largest].first.size() < spread)
        return false;
    const std::size_t last = largest == 0 ? 1 : 0;
    plan.spread = regions[largest].second;
    plan.win = regions[last].second;

    // Every other region by one press, then every safe cell still hidden but those two openings.
    std::set<Cell> open;
    plan.setup.clear();
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (i == largest || i == last)
            continue;
        plan.setup.push_back(regions[i].second);
        open.insert(regions[i].first.begin(), regions[i].first.end());
    }
    for (int y = 0; y < field.m_height; ++y) {
        for (int x = 0; x < field.m_width; ++x) {
            const Cell cell(x, y);
            if ((field.Cell(x, y) & CELL_BOMB) || open.count(cell) || regions[largest].first.count(cell) ||
                regions[last].first.count(cell))
                continue;
            plan.setup.push_back(cell);
            open.insert(cell);
        }
    }
    return true;
}

std::string Cells(const std::vector<Cell>& cells)
{
    std::string text;
    for (const Cell& cell : cells)
        text += (text.empty() ? "" : " ") + std::to_string(cell.first) + "," + std::to_string(cell.second);
    return text;
}

bool LaysBoard(unsigned seed, const char* bombs)
{
    std::srand(seed);
    MineField field;
    if (!field.Init(10, 10))
        return false;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            if (static_cast<bool>(field.Cell(x, y) & CELL_BOMB) != (bombs[y * 10 + x] == '*'))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::strlen(argv[3]) != 100) {
        std::fprintf(stderr, "usage: bombsplan FIRST_SECOND LAST_SECOND EASY_BOMBS (100 of '*' and '.')\n");
        return 2;
    }
    const unsigned first = std::strtoul(argv[1], nullptr, 10);
    const unsigned last = std::strtoul(argv[2], nullptr, 10);
    unsigned seed = first;
    while (seed <= last && !LaysBoard(seed, argv[3]))
        ++seed;
    if (seed > last) {
        std::fprintf(stderr, "bombsplan: no second from %u to %u lays that Easy board\n", first, last);
        return 1;
    }

    std::srand(seed);
    MineField field;
    field.Init(10, 10);
    int plans = 0;
    int restarts = 0;
    while (plans < 2 && restarts < 100) {
        ++restarts;
        field.Init(25, 20);
        Plan plan;
        if (!PlanBoard(field, plans == 0 ? 0 : LONG_SPREAD, plan))
            continue;
        ++plans;
        std::printf("PLAN%d_RESTARTS=%d\nPLAN%d_SETUP=\"%s\"\nPLAN%d_SPREAD=%d,%d\nPLAN%d_WIN=%d,%d\n", plans, restarts,
                    plans, Cells(plan.setup).c_str(), plans, plan.spread.first, plan.spread.second, plans,
                    plan.win.first, plan.win.second);
        restarts = 0;
    }
    if (plans < 2) {
        std::fprintf(stderr, "bombsplan: no two boards with a long spreading among the next Restarts\n");
        return 1;
    }
    return 0;
}
