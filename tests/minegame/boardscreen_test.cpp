// What the screen shows after a real press that comes while part of the board waits to be repainted,
// because a window over it has just gone.
#include "mineapp.h"
#include "minecanvas.h"
#include "minegamefixture.h"
#include "wxtest.h"
#include "xserver.h"

#include <wx/dcclient.h>
#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

// Bombs wall the top left corner in, so that the empty region there opens alone; (1, 0) touches
// the corner's bomb.
const std::vector<std::string> WALLED = {
    "*....*....",
    ".....*....",
    ".....*....",
    ".....*....",
    "******....",
    "..........",
    "..........",
    "..........",
    "..........",
    ".........*",
};

const int LEFT_BUTTON = 1;
const int RIGHT_BUTTON = 3;

struct Named {
    const wxColour& colour;
    const char* name;
};

const Named GROUNDS[] = {{WHITE, "white"}, {LIGHT_GREY, "grey"}, {RED, "red"}};
const Named INKS[] = {{BLACK, "black"}, {RED, "red"}, {BLUE, "blue"}, {GREEN, "green"}};

class MineScreenTest : public MineGameTest {
protected:
    // The board as the screen shows it.
    wxImage Screen()
    {
        const wxSize board(Canvas()->m_boardWidth * Canvas()->CellWidth(),
                           Canvas()->m_boardHeight * Canvas()->CellHeight());
        return ScreenPart(wxRect(Canvas()->ClientToScreen(wxPoint(0, 0)), board));
    }

    // What a player makes of the cell in the picture: its ground and the colours of the letter and
    // lines inside it. Letters come out a little differently on the window and in the off-screen
    // copy, so single pixels are not compared.
    std::string Look(const wxImage& picture, int x, int y)
    {
        const int cw = Canvas()->CellWidth();
        const int ch = Canvas()->CellHeight();
        const Named* ground = nullptr;
        for (const Named& candidate : GROUNDS) {
            if (Near(picture, x * cw + 2, y * ch + ch / 2, candidate.colour))
                ground = &candidate;
        }
        std::string look = ground ? std::string(ground->name) + " ground" : "another ground";
        for (const Named& ink : INKS) {
            if (ground && ink.colour == ground->colour)
                continue;
            int pixels = 0;
            for (int py = y * ch + 1; py < (y + 1) * ch; ++py) {
                for (int px = x * cw + 1; px < (x + 1) * cw; ++px)
                    pixels += Near(picture, px, py, ink.colour);
            }
            if (pixels >= 5)
                look += std::string(", ") + ink.name;
        }
        return look;
    }

    // The cells whose look differs between the two pictures; empty when they agree.
    std::string CellsThatDiffer(const wxImage& seen, const wxImage& repainted)
    {
        std::string cells;
        for (int y = 0; y < Canvas()->m_boardHeight; ++y) {
            for (int x = 0; x < Canvas()->m_boardWidth; ++x) {
                const std::string shown = Look(seen, x, y);
                const std::string wanted = Look(repainted, x, y);
                if (shown != wanted)
                    cells += "\n" + std::to_string(x) + "," + std::to_string(y) + ": " + shown + " for " + wanted;
            }
        }
        return cells;
    }

    // Another program's window over the cells first to last (inclusive) of the board, shown until
    // it has painted itself and then taken away again: that part of the board waits for a paint.
    // The button is clicked on the cell right after the window has gone, so the press comes first.
    void ClickWhenAWindowHasGone(int button, wxPoint cell, wxPoint first, wxPoint last)
    {
        const int cw = Canvas()->CellWidth();
        const int ch = Canvas()->CellHeight();
        // The pointer goes to the cell before the window comes; the X server takes the click there,
        // after the window has gone.
        PointerMove(Canvas()->ClientToScreen(wxPoint(cell.x * cw + cw / 2, cell.y * ch + ch / 2)));

        const wxPoint corner = Canvas()->ClientToScreen(wxPoint(first.x * cw, first.y * ch));
        const wxSize size((last.x - first.x + 1) * cw + 1, (last.y - first.y + 1) * ch + 1);
        wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Other", corner, size, wxBORDER_NONE | wxFRAME_NO_TASKBAR);
        bool shown = false;
        other->Bind(wxEVT_PAINT, [other, &shown](wxPaintEvent&) {
            wxPaintDC dc(other);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            shown = true;
        });
        other->Show();
        ASSERT_TRUE(PumpUntil([&shown] { return shown; })) << "the window over the board was never drawn";

        bool released = false;
        const auto release = [&released](wxMouseEvent& event) {
            released = true;
            event.Skip();
        };
        const wxEventTypeTag<wxMouseEvent> up = button == LEFT_BUTTON ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP;
        Canvas()->Bind(up, release);
        other->Hide();
        PointerClick(button);
        ASSERT_TRUE(PumpUntil([&released] { return released; })) << "the press never reached the board";
        Canvas()->Unbind(up, release);
        other->Destroy();
        // Paints still due come now, as they would soon in the program.
        Canvas()->Update();
    }
};

TEST_F(MineScreenTest, APressRightAfterAWindowOverTheBoardWentShowsWhatARepaintShows)
{
    struct Case {
        const char* name;
        int button;
        wxPoint cell;
        bool allOtherSafeCellsOpen;
    };
    const Case cases[] = {
        {"a numbered cell opens", LEFT_BUTTON, {1, 0}, false},
        {"an empty region opens", LEFT_BUTTON, {2, 1}, false},
        {"a bomb goes off and the whole board opens", LEFT_BUTTON, {4, 4}, false},
        {"the last safe cell wins", LEFT_BUTTON, {3, 3}, true},
        {"a cell is marked", RIGHT_BUTTON, {3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayBoard(WALLED);
        for (int x = 0; x < 10 && c.allOtherSafeCellsOpen; ++x) {
            for (int y = 0; y < 10; ++y) {
                if (wxPoint(x, y) != c.cell && !(Field().Cell(x, y) & CELL_BOMB))
                    Field().Unhide(x, y);
            }
        }
        Paint();
        const std::vector<std::uint16_t> before(Field().m_cells, Field().m_cells + 100);

        ClickWhenAWindowHasGone(c.button, c.cell, {0, 0}, {6, 6});
        const wxImage seen = Screen();
        ASSERT_NE(std::vector<std::uint16_t>(Field().m_cells, Field().m_cells + 100), before) << "the press did nothing";
        Paint();
        EXPECT_EQ(CellsThatDiffer(seen, Screen()), "");
    }
}

} // namespace
