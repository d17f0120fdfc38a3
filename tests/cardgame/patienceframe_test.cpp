// The main frame: title, size, menus, options and the About box.
#include "messagebox.h"
#include "messagerecorder.h"
#include "patiencecanvas.h"
#include "patienceframe.h"
#include "scoresdialog.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

namespace {

// Filled by RecordScoresDisplay instead of showing the dialog: the number of calls, the dialog's
// parent and the text of its ScoresView child.
struct DisplayedScores {
    int count = 0;
    wxWindow* parent = nullptr;
    wxString text;
};
DisplayedScores displayedScores;

// Installed with SetScoresDisplay so the dialog is inspected rather than shown; if there are
// several ScoresView children, the last one's text is kept.
void RecordScoresDisplay(ScoresDialog& dialog)
{
    ++displayedScores.count;
    displayedScores.parent = dialog.GetParent();
    for (wxWindow* child : dialog.GetChildren()) {
        if (ScoresView* view = dynamic_cast<ScoresView*>(child))
            displayedScores.text = view->GetText();
    }
}

class PatienceFrameTest : public testing::Test {
protected:
    // Installs the recorder through SetPatienceMessageBox, so every box the frame raises lands in
    // MessageRecorder::shown.
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override
    {
        m_frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules its deletion; PumpEvents lets that happen
        // before the next test.
        m_frame->Destroy();
        PumpEvents();
    }

    void Command(int id)
    {
        // Delivers a menu event as a menu pick would, without opening the menu.
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
    }

    PatienceFrame* m_frame = nullptr;
};

TEST_F(PatienceFrameTest, HasTitleSizeAndStatusBar)
{
    EXPECT_EQ(m_frame->GetTitle(), "Quarrendale");
    EXPECT_EQ(m_frame->GetSize(), wxSize(668, 510));
    ASSERT_NE(m_frame->GetStatusBar(), nullptr);
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 1);
}

TEST_F(PatienceFrameTest, MenusMatchTheTable)
{
    struct Item {
        int menu;
        int id;
        const char* label;
        const char* help;
        bool checkable;
    };
    const Item items[] = {
        {0, ID_PATIENCE_NEW, "&New", "Start a new game", false},
        {0, ID_PATIENCE_SCORES, "&Scores...", "Displays scores", false},
        {0, ID_PATIENCE_EXIT, "E&xit", "Exits Quarrendale", false},
        {1, ID_PATIENCE_UNDO, "&Undo", "Undo the last move", false},
        {1, ID_PATIENCE_REDO, "&Redo", "Redo a move that has been undone", false},
        {2, ID_PATIENCE_RIGHT_UNDO, "&Right button undo", "Enables/disables right mouse button undo and redo", true},
        {2, ID_PATIENCE_HELPING_HAND, "&Helping hand", "Enables/disables hand cursor when a card can be moved", true},
        {3, ID_PATIENCE_ABOUT, "&About", "Displays program version information", false},
    };
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    const char* titles[] = {"&Game", "&Edit", "&Options", "&Help"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

    // position counts the items seen per menu, so each item is checked at its place in the table
    // and the totals after the loop rule out extra items.
    int position[4] = {0, 0, 0, 0};
    for (const Item& item : items) {
        wxMenuItem* menuItem = bar->GetMenu(item.menu)->FindItemByPosition(position[item.menu]++);
        EXPECT_EQ(menuItem->GetId(), item.id);
        EXPECT_EQ(menuItem->GetItemLabel(), item.label);
        EXPECT_EQ(menuItem->GetHelp(), item.help);
        EXPECT_EQ(menuItem->IsCheckable(), item.checkable);
        if (item.checkable) {
            // Both option items start checked.
            EXPECT_TRUE(menuItem->IsChecked());
        }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar->GetMenu(i)->GetMenuItemCount(), size_t(position[i]));
}

TEST_F(PatienceFrameTest, OptionItemsFollowTheirCheckMarks)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    PatienceCanvas* canvas = m_frame->GetCanvas();
    EXPECT_TRUE(canvas->HelpingHandEnabled());
    EXPECT_TRUE(canvas->RightButtonUndoEnabled());

    // The check mark is cleared before the command is sent, so the canvas must follow the mark's
    // state, not merely toggle.
    bar->Check(ID_PATIENCE_HELPING_HAND, false);
    Command(ID_PATIENCE_HELPING_HAND);
    EXPECT_FALSE(canvas->HelpingHandEnabled());
    EXPECT_TRUE(canvas->RightButtonUndoEnabled());

    bar->Check(ID_PATIENCE_RIGHT_UNDO, false);
    Command(ID_PATIENCE_RIGHT_UNDO);
    EXPECT_FALSE(canvas->RightButtonUndoEnabled());
}

TEST_F(PatienceFrameTest, AboutBoxNamesTheGame)
{
    Command(ID_PATIENCE_ABOUT);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    const ShownMessage& box = MessageRecorder::shown[0];
    // Only the opening of the text is fixed; the rest of the about text is not checked.
    EXPECT_TRUE(box.text.StartsWith("Quarrendale\n\n"));
    EXPECT_EQ(box.caption, "About Quarrendale");
    EXPECT_EQ(box.style, wxOK);
    EXPECT_EQ(box.parent, m_frame);
}

TEST_F(PatienceFrameTest, ScoresShowsTheTableStoreInADialogThatEndsWithTheCommand)
{
    displayedScores = DisplayedScores();
    // The previous display is put back after the command, so later tests get the usual one.
    ScoresDisplayFunction previous = SetScoresDisplay(RecordScoresDisplay);
    Command(ID_PATIENCE_SCORES);
    SetScoresDisplay(previous);

    // No ScoresDialog is left among the frame's children once the command returns.
    for (wxWindow* child : m_frame->GetChildren())
        EXPECT_EQ(dynamic_cast<ScoresDialog*>(child), nullptr);
    // Without a store nothing is displayed; with one, a single dialog under the frame shows the
    // header line.
    if (!m_frame->GetCanvas()->GetScoreStore()) {
        EXPECT_EQ(displayedScores.count, 0);
        return;
    }
    EXPECT_EQ(displayedScores.count, 1);
    EXPECT_EQ(displayedScores.parent, m_frame);
    EXPECT_TRUE(displayedScores.text.StartsWith("Player\tWins\tGames\tScore\n"));
}

TEST_F(PatienceFrameTest, ScoresAfterTheStoreClosedShowsNothing)
{
    displayedScores = DisplayedScores();
    // Closing the store first makes the Scores command display nothing and raise no box.
    m_frame->GetCanvas()->CloseScoreStore();
    ScoresDisplayFunction previous = SetScoresDisplay(RecordScoresDisplay);
    Command(ID_PATIENCE_SCORES);
    SetScoresDisplay(previous);
    EXPECT_EQ(displayedScores.count, 0);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

} // namespace
