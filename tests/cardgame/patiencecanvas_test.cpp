// The card-table window: the player prompt, the mouse through the real window, cursors, the win.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "patiencecanvas.h"
#include "patienceframe.h"
#include "scorefiles.h"
#include "scorestore.h"
#include "tablecolours.h"
#include "tablesetup.h"
#include "tablewindow.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/weakref.h>

#include <vector>

namespace {

wxString AppName()
{
    return wxTheApp->GetAppName();
}

// The table under a message box, and whether it was whole when each box came up.
wxWeakRef<PatienceCanvas> TableUnderBox;
// One entry per box shown through RecordAndRepaint: true when the table still existed, was not
// being deleted and still had a game at the moment the box came up.
std::vector<bool> TableWholeAtBox;

// Does what a real modal box does besides recording: its event loop runs, and the table below it
// is painted again.
int RecordAndRepaint(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // The check runs before the repaint, so it notes the table as the box appears; the weak
    // reference reads null once the canvas has been deleted.
    TableWholeAtBox.push_back(TableUnderBox && !TableUnderBox->IsBeingDeleted() && TableUnderBox->GetGame());
    if (TableUnderBox) {
        // Refresh marks the whole table dirty and Update paints it at once, so a box raised while
        // the window closes makes the canvas draw with whatever state it still holds.
        TableUnderBox->Refresh();
        TableUnderBox->Update();
    }
    // Pending events run as in the box's own loop, then the recorder takes the box and its answer
    // is what the caller gets.
    PumpEvents();
    return MessageRecorder::Show(text, caption, style, parent);
}

// The record is written and its store closed before the table opens, so the canvas finds it under
// the prompted name; a later full repaint must not prompt a second time.
TEST_F(CanvasTest, FirstPaintAsksForThePlayerOnceAndLoadsTheirRecord)
{
    {
        ScoreStore store(AppName());
        store.WriteScore(PromptAnswer, 2, 5, 300);
    }
    Open();
    EXPECT_EQ(PromptCount, 1);
    EXPECT_EQ(canvas->GetPlayer(), PromptAnswer);
    EXPECT_EQ(game->GetGamesWon(), 2);
    EXPECT_EQ(game->GetGamesPlayed(), 5);
    EXPECT_EQ(game->GetTotalScore(), 300);

    ShowTable();
    EXPECT_EQ(PromptCount, 1);
}

// ShownDuringPrompt is the table image caught while the prompt was open; a white pixel on column
// 0's top card shows the deal was painted before the prompt came up.
TEST_F(CanvasTest, TheDealtTableStandsBehindThePrompt)
{
    Open();
    ASSERT_TRUE(ShownDuringPrompt.IsOk());
    // Low in the middle of column 0's top card every card is plain white.
    int x, y;
    Stack(C(0))->TopCardPosition(&x, &y);
    const wxPoint white(x + CARD_WIDTH / 2, y + CARD_HEIGHT - 6);
    EXPECT_EQ(int(ShownDuringPrompt.GetRed(white.x, white.y)), 255);
    EXPECT_EQ(int(ShownDuringPrompt.GetGreen(white.x, white.y)), 255);
    EXPECT_EQ(int(ShownDuringPrompt.GetBlue(white.x, white.y)), 255);
}

// RepaintDuringPrompt makes the canvas repaint while the prompt is up; the count staying at one
// shows those paints start no second prompt.
TEST_F(CanvasTest, PaintsWhileThePromptIsOpenNeverPromptAgain)
{
    PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
    m_frame = frame;
    RepaintDuringPrompt = frame->GetCanvas();
    frame->Show(true);
    // Waits for the first prompt, then Settle lets any repaints queued meanwhile run before the
    // count is checked.
    PumpUntil([] { return PromptCount > 0; });
    Settle();
    EXPECT_EQ(PromptCount, 1);
}

// A paint is forced through OnDraw right after showing, and Exit closes the frame before any
// events run, so a prompt scheduled by that paint must be dropped.
TEST_F(CanvasTest, APromptStillWaitingWhenTheWindowClosesIsNeverShown)
{
    PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
    m_frame = frame;
    frame->Show(true);
    {
        wxClientDC dc(frame->GetCanvas());
        frame->GetCanvas()->OnDraw(dc);
    }
    wxCommandEvent exit(wxEVT_MENU, ID_PATIENCE_EXIT);
    frame->ProcessWindowEvent(exit);
    PumpEvents();
    EXPECT_EQ(PromptCount, 0);
    // m_frame reading false shows the frame has been destroyed.
    EXPECT_FALSE(m_frame);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

// An empty answer counts as cancelling: the frame goes, no box is shown and no record under an
// empty name reaches the store.
TEST_F(CanvasTest, CancellingThePromptClosesTheProgramAndSavesNothing)
{
    PromptAnswer = "";
    Open();
    EXPECT_EQ(PromptCount, 1);
    EXPECT_FALSE(m_frame);
    EXPECT_TRUE(MessageRecorder::shown.empty());

    ScoreStore store(AppName());
    wxArrayString names;
    store.GetPlayerNames(names);
    EXPECT_EQ(names.Index(""), wxNOT_FOUND);
}

// The stock starts with 64 cards; one click moves one to the waste, logs one move and puts the
// game in play.
TEST_F(CanvasTest, AClickOnTheStockTurnsOneCard)
{
    Open();
    Click(OnStock());
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 1);
    EXPECT_EQ(game->GetLogPosition(), 1);
    EXPECT_TRUE(game->IsInPlay());
}

// Each press of the double click turns a card, so the stock drops from 64 to 62 and the log stands
// at 2.
TEST_F(CanvasTest, ADoubleClickOnTheStockTurnsOneCardForEachPress)
{
    Open();
    DoubleClick(OnStock());
    EXPECT_EQ(Stack(STOCK)->CardCount(), 62);
    EXPECT_EQ(Stack(WASTE)->CardCount(), 2);
    EXPECT_EQ(game->GetLogPosition(), 2);
}

TEST_F(CanvasTest, RightClickUndoesAndShiftOrControlRightClickRedoes)
{
    Open();
    const wxPoint stock = OnStock();
    Click(stock);
    ASSERT_EQ(Stack(STOCK)->CardCount(), 63);

    // Two presses at one place in quick succession make a double click, which undoes nothing.
    const wxPoint table = canvas->ClientToScreen(wxPoint(300, 420));
    // Each right click lies 20 pixels from the one before, so none of them pairs with the last
    // into a double click.
    const wxPoint step(20, 0);
    Click(table, wxMOUSE_BTN_RIGHT);
    // A plain right click undoes the stock turn back to 64; Shift or Control with it redoes the
    // turn to 63.
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    ClickWith(WXK_SHIFT, table + step, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);
    Click(table + step * 2, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    ClickWith(WXK_CONTROL, table + step * 3, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);

    // With the option off a right click changes nothing, so the stock stays at 63.
    canvas->EnableRightButtonUndo(false);
    Click(table + step * 4, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);
}

// The ace of clubs lies on the nine of diamonds, and the cards left behind keep the game from
// ending, so the double click only moves the ace to foundation 0 and logs one move.
TEST_F(CanvasTest, ADoubleClickSendsATopAceToAFoundation)
{
    Open();
    Card* ace = nullptr;
    {
        TableSetup setup(*game);
        setup.Put(C(0), DIAMONDS, 9);
        ace = setup.Put(C(0), CLUBS, 1);
        setup.Put(C(1), HEARTS, 8);
    }
    ShowTable();
    DoubleClick(OnTop(C(0)));
    EXPECT_EQ(Stack(F(0))->TopCard(), ace);
    EXPECT_EQ(Stack(C(0))->CardCount(), 1);
    EXPECT_EQ(game->GetLogPosition(), 1);
}

// The ace of hearts can go to a foundation; the nine of hearts and ten of spades have no stack
// with cards that takes them, and an empty column does not count for the hand.
TEST_F(CanvasTest, HandCursorShowsOverAMovableCardOnlyWithTheOption)
{
    Open();
    {
        TableSetup setup(*game);
        setup.Put(C(2), HEARTS, 1);
        setup.Put(C(3), HEARTS, 9);
        setup.Put(C(4), SPADES, 10);
    }
    ShowTable();
    const wxPoint ace = OnTop(C(2));
    const wxPoint unmovable = OnTop(C(4));
    MoveTo(ace);
    EXPECT_TRUE(canvas->ShowsHandCursor());
    MoveTo(unmovable);
    EXPECT_FALSE(canvas->ShowsHandCursor());
    MoveTo(OnTop(C(3)));
    EXPECT_FALSE(canvas->ShowsHandCursor());
    MoveTo(ace);
    EXPECT_TRUE(canvas->ShowsHandCursor());

    canvas->EnableHelpingHand(false);
    // The pointer moves two pixels so that a motion event arrives over the ace after the option is
    // switched off.
    MoveTo(ace + wxPoint(2, 2));
    EXPECT_FALSE(canvas->ShowsHandCursor());
}

// The ace of spades is the only card left, so sending it up wins; answering No to playing again
// closes the frame.
TEST_F(CanvasTest, WinningAsksOnceAndNoClosesWithoutTheAbandonQuestion)
{
    Open();
    {
        TableSetup setup(*game);
        setup.Put(C(7), SPADES, 1);
    }
    ShowTable();
    MessageRecorder::answers.push_back(wxNO);
    DoubleClick(OnTop(C(7)));

    // Only the win question is recorded, so no abandon box came up on the way out.
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Do you wish to play again?");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Well Done, You have won!");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_FALSE(m_frame);

    ScoreStore store(AppName());
    int wins, games, score;
    store.ReadScore(PromptAnswer, &wins, &games, &score);
    // The win is saved as one win in one game, with a score of 1 for the single card on a
    // foundation.
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(games, 1);
    EXPECT_EQ(score, 1);
}

// No answer is queued, yet the win still leads to a new deal: a full 64-card stock, an empty
// foundation, a game not in play and the win counted.
TEST_F(CanvasTest, WinningAndPlayingAgainDealsANewGame)
{
    Open();
    {
        TableSetup setup(*game);
        setup.Put(C(7), SPADES, 1);
    }
    ShowTable();
    DoubleClick(OnTop(C(7)));
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    EXPECT_EQ(Stack(F(0))->CardCount(), 0);
    EXPECT_FALSE(game->IsInPlay());
    EXPECT_EQ(game->GetGamesWon(), 1);
    EXPECT_EQ(game->GetTotalScore(), 1);

    // Moving over the table after the win must not ask again, and the frame stays open.
    MoveTo(canvas->ClientToScreen(wxPoint(300, 420)));
    EXPECT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_TRUE(m_frame);
}

// The press lifts column 3's top card; losing the capture must put it back at once, and the later
// release must not count as a drop or log a move.
TEST_F(CanvasTest, LosingTheMouseDropsTheLiftedCard)
{
    Open();
    const wxPoint top = OnTop(C(3));
    Card* card = Stack(C(3))->TopCard();
    MoveTo(top);
    mouse.MouseDown();
    Settle();
    ASSERT_EQ(game->GetDragCard(), card);

    canvas->ReleaseMouse();
    wxMouseCaptureLostEvent lost(canvas->GetId());
    canvas->ProcessWindowEvent(lost);
    EXPECT_EQ(game->GetDragCard(), nullptr);
    EXPECT_EQ(Stack(C(3))->TopCard(), card);

    mouse.MouseUp();
    Settle();
    EXPECT_EQ(Stack(C(3))->TopCard(), card);
    EXPECT_EQ(game->GetLogPosition(), 0);
}

// Before any move the check passes with no box; after a stock turn it asks, and a No answer gives
// false.
TEST_F(CanvasTest, AbandonIsAskedOnlyWhileAGameIsInPlay)
{
    Open();
    EXPECT_TRUE(canvas->ConfirmAbandon());
    EXPECT_TRUE(MessageRecorder::shown.empty());

    Click(OnStock());
    MessageRecorder::answers.push_back(wxNO);
    EXPECT_FALSE(canvas->ConfirmAbandon());
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Are you sure you want to\nabandon the current game?");
    EXPECT_EQ(MessageRecorder::shown[0].caption, "Warning");
    EXPECT_EQ(MessageRecorder::shown[0].style, wxYES_NO | wxICON_QUESTION);
    // A second call with no No queued returns true.
    EXPECT_TRUE(canvas->ConfirmAbandon());
}

TEST_F(CanvasTest, AScoreFileThatCannotBeWrittenIsReportedWhileTheWindowIsWhole)
{
    struct Case {
        const char* what;
        bool folderInThePlace; // else the home folder is missing
        bool closed;           // through Exit, as the player ends the program; else destroyed at once
    };
    const Case cases[] = {
        {"no home folder, Exit", false, true},
        {"a folder in the file's place, Exit", true, true},
        {"no home folder, destroyed", false, false},
        {"a folder in the file's place, destroyed", true, false},
    };
    // Each case uses its own numbered folder under home, so no case sees what an earlier one left.
    const wxString home = wxGetHomeDir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString unwritable = wxString::Format("%s/unwritable-%d", home, ++n);
        const wxString appName = AppName();
        const wxString scoreFile = unwritable + "/" + appName;
        // With a folder standing at the score file's path the write must fail; in the other cases
        // the folder that should hold the file does not exist at all.
        if (c.folderInThePlace) {
            ASSERT_TRUE(wxMkdir(unwritable));
            ASSERT_TRUE(wxMkdir(scoreFile));
        }
        {
            ScopedHome scoresHome(unwritable);
            Open();
            ASSERT_EQ(canvas->GetPlayer(), PromptAnswer);
            Click(OnStock());
            ASSERT_TRUE(game->IsInPlay());

            // The recorder and the wholeness log are cleared after Open, so only the boxes raised
            // while closing are counted.
            MessageRecorder::Reset();
            TableWholeAtBox.clear();
            TableUnderBox = canvas;
            // Boxes raised while closing go through RecordAndRepaint, which repaints the table
            // under each one; the plain recorder is put back once the frame is gone.
            SetPatienceMessageBox(RecordAndRepaint);
            if (c.closed) {
                wxCommandEvent exit(wxEVT_MENU, ID_PATIENCE_EXIT);
                m_frame->ProcessWindowEvent(exit);
            } else {
                m_frame->Destroy();
            }
            PumpEvents();
            SetPatienceMessageBox(MessageRecorder::Show);
        }

        EXPECT_FALSE(m_frame);
        const wxString warning = "The score file could not be written:\n" + scoreFile + "\nThe scores of this session are lost.";
        // Exit shows two boxes with the warning last, while destroying shows the warning alone.
        ASSERT_EQ(MessageRecorder::shown.size(), c.closed ? 2u : 1u);
        const ShownMessage& box = MessageRecorder::shown.back();
        EXPECT_EQ(box.text, warning);
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.style, wxOK | wxICON_EXCLAMATION);
        if (c.closed) {
            // Only on the Exit path must the table still have been whole when the last box came
            // up.
            EXPECT_TRUE(TableWholeAtBox.back());
        }

        // A missing folder must not be created by the failed write.
        if (!c.folderInThePlace) {
            EXPECT_FALSE(wxDirExists(unwritable));
            continue;
        }
        // With a folder in the file's place, nothing besides that folder is left behind.
        EXPECT_EQ(FolderEntries(unwritable), wxArrayString(1, &appName)) << "nothing but the folder in the file's place";
    }
}

// Undo and Redo from the menu move the stock turn back and forth; NewGame then shows no box, deals
// a full stock and counts one game played, and SaveScore writes that count to the store.
TEST_F(CanvasTest, MenuCommandsDealUndoAndRedo)
{
    Open();
    Click(OnStock());
    canvas->Undo();
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    canvas->Redo();
    EXPECT_EQ(Stack(STOCK)->CardCount(), 63);

    canvas->NewGame();
    Settle();
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_FALSE(game->IsInPlay());
    EXPECT_EQ(Stack(STOCK)->CardCount(), 64);
    EXPECT_EQ(game->GetGamesPlayed(), 1);

    canvas->SaveScore();
    int wins, games, score;
    canvas->GetScoreStore()->ReadScore(PromptAnswer, &wins, &games, &score);
    EXPECT_EQ(games, 1);
}

// Column 4 holds the king down to the ten of clubs and column 6 the jack of clubs on the king of
// diamonds, so the ten can land on column 6 after being dragged around the window.
TEST_F(CanvasTest, ADragThroughTheWindowLeavesTheTableAsAFullRepaintShowsIt)
{
    Open();
    {
        TableSetup setup(*game);
        setup.Put(C(4), CLUBS, 13);
        setup.Put(C(4), CLUBS, 12);
        setup.Put(C(4), CLUBS, 11);
        setup.Put(C(4), CLUBS, 10);
        setup.Put(C(6), DIAMONDS, 13);
        setup.Put(C(6), CLUBS, 11);
        setup.Put(C(5), HEARTS, 4);
        setup.Put(WASTE, SPADES, 6);
    }
    ShowTable();

    wxPoint pointer = OnTop(C(4));
    MoveTo(pointer);
    mouse.MouseDown();
    Settle();
    // The steps mix small moves with moves larger than a card, in every direction.
    const wxPoint steps[] = {{4, 3}, {-6, 2}, {12, 12}, {-12, -9}, {60, 90}, {0, 80}, {-70, -20}, {30, -60}, {45, 10}};
    for (const wxPoint& step : steps) {
        pointer += step;
        MoveTo(pointer);
    }
    // The lifted card follows the pointer: it now stands over what was empty table.
    const wxPoint onCard = canvas->ScreenToClient(pointer);
    const wxImage duringDrag = WindowImage(canvas);
    EXPECT_NE(wxColour(duringDrag.GetRed(onCard.x, onCard.y), duringDrag.GetGreen(onCard.x, onCard.y),
                       duringDrag.GetBlue(onCard.x, onCard.y)),
              *TableColour());
    int x, y;
    Stack(C(6))->TopCardPosition(&x, &y);
    // Releasing 22 rows into column 6's top card drops the ten onto the jack, leaving three cards
    // there.
    MoveTo(canvas->ClientToScreen(wxPoint(x + 10, y + 22)));
    mouse.MouseUp();
    Settle();
    ASSERT_EQ(Stack(C(6))->CardCount(), 3);
    const wxImage afterDrag = WindowImage(canvas);

    // The window smooths text other than a bitmap does, so the full redraw to match is the window's own.
    ShowTable();
    EXPECT_EQ(ImageDifference(afterDrag, WindowImage(canvas)), "");
}

} // namespace
