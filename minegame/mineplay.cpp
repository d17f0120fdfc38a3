// The play of the board window: marking, uncovering with spreading, and the end of a game.
#include "minecanvas.h"

#include "messagebox.h"
#include "mineapp.h"
#include "mineframe.h"

#include <wx/utils.h>

#include <algorithm>

void MineCanvas::OnMouse(wxMouseEvent& event)
{
    bool leftPress = event.LeftDown();
    bool markGesture = event.RightDown() || (leftPress && event.ShiftDown());
    if (!leftPress && !markGesture)
        return;
    if (Frame()->CloseRequested())
        return;
    // While a button is held the board gets presses from anywhere on the screen; those just left of
    // or above it would divide to column or row 0.
    if (event.GetX() < 0 || event.GetY() < 0)
        return;

    int x = event.GetX() / CellWidth();
    int y = event.GetY() / CellHeight();
    MineField& field = GetMineApp()->m_field;
    // The field may be smaller than the window's board after a failed new game.
    if (x >= m_boardWidth || y >= m_boardHeight || !field.Contains(x, y))
        return;

    std::uint16_t cell = field.Cell(x, y);
    if (markGesture) {
        if (!(cell & CELL_HIDDEN) && field.m_hiddenSafeCount != 0)
            return;
        field.ToggleMark(x, y);
        RefreshField(x, y, x, y);
        return;
    }
    if ((cell & CELL_HIDDEN) && !(cell & CELL_MARKED))
        Uncover(x, y);
}

void MineCanvas::Uncover(int x, int y)
{
    MineApp* app = GetMineApp();
    MineField& field = app->m_field;
    field.Unhide(x, y);
    RefreshField(x, y, x, y);

    std::uint16_t cell = field.Cell(x, y);
    if ((cell & CELL_BOMB) || field.m_hiddenSafeCount == 0) {
        wxBell();
        if (cell & CELL_BOMB)
            field.MarkExploded(x, y);
        else
            MineMessageBox("Nice! You found all the bombs!", "Drummelot", wxOK | wxCENTRE, app->m_frame);
        for (int column = 0; column < field.m_width; ++column) {
            for (int row = 0; row < field.m_height; ++row)
                field.Unhide(column, row);
        }
        RefreshField(0, 0, m_boardWidth - 1, m_boardHeight - 1);
        return;
    }
    if (cell != 0)
        return;

    int top = std::max(y - 1, 0);
    int bottom = std::min(y + 1, field.m_height - 1);
    int left = std::max(x - 1, 0);
    int right = std::min(x + 1, field.m_width - 1);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column == x && row == y)
                continue;
            std::uint16_t neighbour = field.Cell(column, row);
            if ((neighbour & CELL_HIDDEN) && !(neighbour & CELL_MARKED))
                Uncover(column, row);
        }
    }
}
