// The main frame: start-up, menus, levels, Restart, About and closing.
#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "minegamefixture.h"
#include "wxtest.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cstdlib>
#include <vector>

namespace {

using MineFrameTest = MineGameTest;

// Pixel size of a board of the given cells. For example, cells 16 pixels wide on a 10-cell row
// give 160.
wxSize BoardPixels(MineCanvas* canvas, int width, int height)
{
    return wxSize(width * canvas->CellWidth(), height * canvas->CellHeight());
}

// A copy of all the field's cell words in memory order, for comparing whole boards.
std::vector<std::uint16_t> Words(const MineField& field)
{
    return std::vector<std::uint16_t>(field.m_cells, field.m_cells + field.m_width * field.m_height);
}

// Returns the id of the one checked level item, or 0 when none is checked. A second checked item
// fails the test but still ends the loop on the later id.
int CheckedLevel(wxMenuBar* bar)
{
    int checked = 0;
    for (int id : {ID_MINE_EASY, ID_MINE_MEDIUM, ID_MINE_DIFFICULT}) {
        if (bar->IsChecked(id)) {
            EXPECT_EQ(checked, 0) << "more than one level carries the check mark";
            checked = id;
        }
    }
    return checked;
}

TEST_F(MineFrameTest, StartsAtEasyWithTheClientAreaOfTheBoard)
{
    EXPECT_EQ(Frame()->GetTitle(), "Caskarro");
    EXPECT_TRUE(Frame()->GetIcon().IsOk());
    EXPECT_EQ(Frame()->GetIcon().GetWidth(), 32);
    EXPECT_EQ(GetMineApp()->m_level, ID_MINE_EASY);
    EXPECT_EQ(CheckedLevel(Frame()->m_menuBar), ID_MINE_EASY);
    EXPECT_EQ(Canvas()->m_boardWidth, 10);
    EXPECT_EQ(Canvas()->m_boardHeight, 10);
    EXPECT_EQ(Frame()->GetClientSize(), BoardPixels(Canvas(), 10, 10));
    EXPECT_EQ(Canvas()->GetSize(), BoardPixels(Canvas(), 10, 10));
    ASSERT_NE(Frame()->GetStatusBar(), nullptr);
    EXPECT_EQ(Frame()->GetStatusBar()->GetFieldsCount(), 1);

    // Centred while it still measured 300 x 300, and not moved when fitted to the board.
    wxRect screen = wxDisplay(0u).GetGeometry();
    // The frame is expected where centring a 300 x 300 frame puts it. On a 1920 x 1080 display
    // that is (810, 390).
    EXPECT_EQ(Frame()->GetPosition(), wxPoint((screen.width - 300) / 2, (screen.height - 300) / 2));
}

TEST_F(MineFrameTest, MenusMatchTheTable)
{
    struct Item {
        int menu;
        int id;
        const char* label;
        bool checkable;
    };
    const Item items[] = {
        {0, ID_MINE_EXIT, "E&xit", false},
        {0, wxID_SEPARATOR, "", false},
        {0, ID_MINE_ABOUT, "&About...", false},
        {1, ID_MINE_RESTART, "&Restart", false},
        {1, wxID_SEPARATOR, "", false},
        {1, ID_MINE_EASY, "&Easy", true},
        {1, ID_MINE_MEDIUM, "&Medium", true},
        {1, ID_MINE_DIFFICULT, "&Difficult", true},
    };
    wxMenuBar* bar = Frame()->m_menuBar;
    ASSERT_EQ(Frame()->GetMenuBar(), bar);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Game");
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 3u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 5u);

    // Each menu has its own next-position counter, so the table's rows must follow each menu's own
    // order while the two menus may interleave.
    int position[2] = {0, 0};
    for (const Item& item : items) {
        wxMenuItem* menuItem = bar->GetMenu(item.menu)->FindItemByPosition(position[item.menu]++);
        if (item.id == wxID_SEPARATOR) {
            EXPECT_TRUE(menuItem->IsSeparator());
            continue;
        }
        EXPECT_EQ(menuItem->GetId(), item.id);
        EXPECT_EQ(menuItem->GetItemLabel(), item.label);
        // No item has help text, so nothing is expected in the status bar.
        EXPECT_EQ(menuItem->GetHelp(), "");
        EXPECT_EQ(menuItem->IsCheckable(), item.checkable);
    }
}

TEST_F(MineFrameTest, DifficultThenRestartGrowsTheBoardInPlace)
{
    wxPoint corner = Frame()->GetPosition();
    std::vector<std::uint16_t> board = Words(Field());

    Command(ID_MINE_DIFFICULT);
    // Events are pumped so that any resize the choice might bring would already show in the checks
    // below.
    PumpEvents();
    EXPECT_EQ(CheckedLevel(Frame()->m_menuBar), ID_MINE_DIFFICULT);
    // Choosing a level only moves the check mark. The board and the frame keep the Easy size until
    // Restart.
    EXPECT_EQ(Words(Field()), board);
    EXPECT_EQ(Canvas()->m_boardWidth, 10);
    EXPECT_EQ(Frame()->GetClientSize(), BoardPixels(Canvas(), 10, 10));

    Command(ID_MINE_RESTART);
    // Paint waits for the repaint, by which time the frame has taken its new size.
    Paint();
    EXPECT_EQ(Canvas()->m_boardWidth, 25);
    EXPECT_EQ(Canvas()->m_boardHeight, 20);
    EXPECT_EQ(Field().m_width, 25);
    EXPECT_EQ(Field().m_height, 20);
    EXPECT_EQ(Frame()->GetClientSize(), BoardPixels(Canvas(), 25, 20));
    // The frame grows from its top-left corner and does not move.
    EXPECT_EQ(Frame()->GetPosition(), corner);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(MineFrameTest, LevelChoicesTakeEffectAtTheNextRestart)
{
    struct Case {
        std::vector<int> choices;
        int level;
        int width;
        int height;
    };
    const Case cases[] = {
        {{ID_MINE_MEDIUM}, ID_MINE_MEDIUM, 15, 15},
        {{ID_MINE_MEDIUM, ID_MINE_EASY}, ID_MINE_EASY, 10, 10},
        {{ID_MINE_DIFFICULT, ID_MINE_MEDIUM}, ID_MINE_MEDIUM, 15, 15},
        {{ID_MINE_EASY}, ID_MINE_EASY, 10, 10},
    };
    for (const Case& c : cases) {
        // Every choice in a case is made before the one Restart, so only the last choice decides
        // the board.
        for (int id : c.choices) {
            // The menu toggles a check item before its command arrives, also on the checked one.
            Frame()->m_menuBar->Check(id, !Frame()->m_menuBar->IsChecked(id));
            Command(id);
        }
        EXPECT_EQ(CheckedLevel(Frame()->m_menuBar), c.level);
        // The cases run one after another on the same frame, so each starts at the level the
        // previous case left.
        Command(ID_MINE_RESTART);
        Paint();
        EXPECT_EQ(Canvas()->m_boardWidth, c.width);
        EXPECT_EQ(Canvas()->m_boardHeight, c.height);
        EXPECT_EQ(Frame()->GetClientSize(), BoardPixels(Canvas(), c.width, c.height));
    }
}

TEST_F(MineFrameTest, RestartAtTheSameLevelLaysANewBoard)
{
    // Both restarts draw from one run of rand seeded once, so the second board comes from later
    // numbers than the first.
    std::srand(17);
    Command(ID_MINE_RESTART);
    std::vector<std::uint16_t> first = Words(Field());
    Command(ID_MINE_RESTART);
    Paint();
    EXPECT_NE(Words(Field()), first);
    EXPECT_EQ(Frame()->GetClientSize(), BoardPixels(Canvas(), 10, 10));
}

TEST_F(MineFrameTest, AboutShowsTheTitleCentredWithoutParent)
{
    // The About box is shown with no parent window, unlike the winning message.
    Command(ID_MINE_ABOUT);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Caskarro");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "About Caskarro");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxCENTRE);
    EXPECT_EQ(MessageRecorder::shown[0].parent, nullptr);
}

TEST_F(MineFrameTest, ExitAndCloseEndWithoutAQuestion)
{
    // The press puts a game in progress before Exit, and Reset drops any message that the press
    // brought.
    Press(wxEVT_LEFT_DOWN, 0, 0);
    MessageRecorder::Reset();
    Command(ID_MINE_EXIT);
    PumpEvents();
    // m_frame is a weak reference, so it reads null once the pumped events have deleted the frame.
    EXPECT_FALSE(m_frame);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(MineFrameTest, VetoableCloseRequestStillCloses)
{
    // Close(false) lets handlers veto the close, yet the call reports success and the frame goes
    // once events are pumped.
    EXPECT_TRUE(Frame()->Close(false));
    PumpEvents();
    EXPECT_FALSE(m_frame);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

}
