// Card game work benchmark: one Game::DragCard step, small and large, and a double-click auto-move,
// each against one full Game::Redraw of the table on the same window context.
#include "benchclock.h"
#include "firstpaint.h"
#include "xsync.h"

#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "patiencecanvas.h"
#include "patienceframe.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/font.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const int STEPS_PER_SAMPLE = 20;

int NoMessageBox(const wxString&, const wxString&, long, wxWindow*)
{
    return wxOK;
}

wxString BenchPlayer(wxWindow*, ScoreStore*)
{
    return "Bench";
}

// A point on the top card of a stack other than the stock that a double click would move, turning
// the stock until one shows; false when the whole stock has been turned without one.
bool FindMovableCard(Game* game, wxDC& dc, int* x, int* y)
{
    for (;;) {
        CardStack* candidates[COLUMN_COUNT + 1];
        candidates[0] = game->GetWastePile();
        for (int i = 0; i < COLUMN_COUNT; ++i)
            candidates[i + 1] = game->GetColumn(i);
        for (CardStack* stack : candidates) {
            if (stack->CardCount() == 0)
                continue;
            stack->TopCardPosition(x, y);
            *x += 10;
            *y += 10;
            if (game->CanMoveFrom(*x, *y))
                return true;
        }
        if (game->GetStock()->CardCount() == 0)
            return false;
        int stockX, stockY;
        game->GetStock()->TopCardPosition(&stockX, &stockY);
        game->PickUpCard(dc, stockX + 10, stockY + 10);
    }
}

} // namespace

void AfterFirstPaint(wxWindow*)
{
    // Nothing here yields to the event loop, so the player prompt that the first paint queued never
    // opens; these only make sure that nothing could wait for a click if it did.
    SetPatienceMessageBox(NoMessageBox);
    SetPlayerPrompt(BenchPlayer);

    PatienceFrame* frame = wxDynamicCast(wxTheApp->GetTopWindow(), PatienceFrame);
    if (!frame) {
        std::fprintf(stderr, "no card table frame\n");
        _exit(1);
    }
    PatienceCanvas* canvas = frame->GetCanvas();
    Game* game = canvas->GetGame();
    int rounds = wxTheApp->argc > 1 ? std::atoi(wxTheApp->argv[1].c_str()) : 21;

    // The context the table window gives the game: scrolled into place, with the table font.
    wxClientDC dc(canvas);
    canvas->PrepareDC(dc);
    dc.SetFont(*wxTheFontList->FindOrCreateFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                                false, wxEmptyString, wxFONTENCODING_DEFAULT));
    Operation redraw{[&] {
        game->Redraw(dc);
        WaitForServer();
    }};

    // Lift the top card of the middle column and move it to and fro in steps of one size.
    int cardX, cardY;
    game->GetColumn(COLUMN_COUNT / 2)->TopCardPosition(&cardX, &cardY);
    int pointerX = cardX + 20;
    int pointerY = cardY + 20;
    game->PickUpCard(dc, pointerX, pointerY);
    if (!game->GetDragCard()) {
        std::fprintf(stderr, "no card was lifted\n");
        _exit(1);
    }
    auto dragSteps = [&](int stepX, int stepY) {
        return Operation{[&game, &dc, &pointerX, &pointerY, stepX, stepY] {
                             for (int i = 0; i < STEPS_PER_SAMPLE; ++i) {
                                 int sign = i % 2 ? -1 : 1;
                                 pointerX += sign * stepX;
                                 pointerY += sign * stepY;
                                 game->DragCard(dc, pointerX, pointerY);
                             }
                             WaitForServer();
                         },
                         nullptr, STEPS_PER_SAMPLE};
    };

    double aSeconds, bSeconds, ratio;
    ratio = CompareMedian(dragSteps(3, 2), redraw, rounds, &aSeconds, &bSeconds);
    PrintResult("card.drag.small", ratio, aSeconds, bSeconds);
    ratio = CompareMedian(dragSteps(80, 60), redraw, rounds, &aSeconds, &bSeconds);
    PrintResult("card.drag.large", ratio, aSeconds, bSeconds);
    game->ReleaseCard(dc, cardX + 20, cardY + 20);

    int moveX, moveY;
    if (!FindMovableCard(game, dc, &moveX, &moveY)) {
        std::fprintf(stderr, "no card could be moved by a double click\n");
        _exit(1);
    }
    int logBefore = game->GetLogPosition();
    Operation autoMove{[&] {
                           game->AutoMove(dc, moveX, moveY);
                           WaitForServer();
                       },
                       [&] {
                           if (game->GetLogPosition() > logBefore)
                               game->Undo(dc);
                           WaitForServer();
                       }};
    ratio = CompareMedian(autoMove, redraw, rounds, &aSeconds, &bSeconds);
    if (game->GetLogPosition() == logBefore) {
        std::fprintf(stderr, "the double click moved nothing\n");
        _exit(1);
    }
    PrintResult("card.automove", ratio, aSeconds, bSeconds);
    _exit(0);
}
