// Mine game work benchmark: an Uncover that spreads over a whole empty Difficult board, against one
// full DrawField of that board.
#include "benchclock.h"
#include "firstpaint.h"
#include "xsync.h"

#include "messagebox.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"

#include <wx/app.h>
#include <wx/dcmemory.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int NoMessageBox(const wxString&, const wxString&, long, wxWindow*)
{
    return wxOK;
}

bool WaitForBoardCopy(MineCanvas* canvas)
{
    // Ten seconds from now.
    std::int64_t deadline = MonotonicNanoseconds() + 10000000000LL;
    while (!canvas->m_boardBitmap && MonotonicNanoseconds() < deadline) {
        // Yielding lets pending events run, which is how m_boardBitmap gets created; the sleep
        // keeps the loop from spinning.
        wxTheApp->Yield(true);
        usleep(1000);
    }
    return canvas->m_boardBitmap != nullptr;
}

void EmptyBoard(MineField& field)
{
    // Every cell hidden with no bombs, so Uncover(0, 0) spreads over the whole board and all cells
    // count as hidden safe ones.
    for (int y = 0; y < field.m_height; ++y) {
        for (int x = 0; x < field.m_width; ++x)
            field.Cell(x, y) = CELL_HIDDEN;
    }
    field.m_bombCount = 0;
    field.m_hiddenSafeCount = field.m_width * field.m_height;
}

} // namespace

void AfterFirstPaint(wxWindow*)
{
    SetMineMessageBox(NoMessageBox);
    MineApp* app = GetMineApp();
    MineCanvas* canvas = app->m_frame->m_canvas;
    // The level is set before NewGame so the new board has the Difficult size.
    app->m_level = ID_MINE_DIFFICULT;
    canvas->NewGame();
    app->m_frame->FitClientToBoard();
    if (!WaitForBoardCopy(canvas)) {
        std::fprintf(stderr, "the board copy was never made\n");
        _exit(1);
    }

    MineField& field = app->m_field;
    int rounds = wxTheApp->argc > 1 ? std::atoi(wxTheApp->argv[1].c_str()) : 21;
    Operation uncover{[&] {
                          canvas->Uncover(0, 0);
                          WaitForServer();
                      },
                      [&] { EmptyBoard(field); }};
    Operation drawField{[&] {
        wxMemoryDC dc(*canvas->m_boardBitmap);
        canvas->DrawField(dc, 0, 0, canvas->m_boardWidth - 1, canvas->m_boardHeight - 1);
        // Deselecting the bitmap before the DC goes away leaves m_boardBitmap free for the next
        // use.
        dc.SelectObject(wxNullBitmap);
    }};
    double uncoverSeconds, drawSeconds;
    double ratio = CompareMedian(uncover, drawField, rounds, &uncoverSeconds, &drawSeconds);
    PrintResult("mine.uncover", ratio, uncoverSeconds, drawSeconds);
    // _exit leaves without returning to the event loop; PrintResult has already flushed the
    // output.
    _exit(0);
}
