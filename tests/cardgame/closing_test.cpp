// Closing the card game's window: input still queued after the close, a close while a box or
// dialog stands, and a close while a card is in the hand.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "patienceframe.h"
#include "playerdialog.h"
#include "scorefiles.h"
#include "scoresdialog.h"
#include "scorestore.h"
#include "tablesetup.h"
#include "tablewindow.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <functional>

namespace {

const char* const LOG_FULL = "Game::DoMove() Undo buffer full";
const char* const ABANDON = "Are you sure you want to\nabandon the current game?";
const char* const PLAY_AGAIN = "Do you wish to play again?";

// What the user does while a dialog stands; it then goes as its buttons would end it.
std::function<void()> WhileDialog;
// The name the player types into the player prompt before pressing OK; Cancel when empty.
wxString TypedName;

// Runs the dialog modally; once the action has run, the answer ends it.
void RunModally(wxDialog& dialog, const std::function<void(wxDialog&)>& answer)
{
    wxWeakRef<wxDialog> standing(&dialog);
    std::function<void()> action = std::move(WhileDialog);
    WhileDialog = nullptr;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (action) {
            std::function<void()> now = std::move(action);
            action = nullptr;
            now();
            timer.StartOnce(150);
            return;
        }
        if (standing)
            answer(*standing);
    });
    timer.StartOnce(150);
    dialog.ShowModal();
}

void ShowScoresModally(ScoresDialog& dialog)
{
    RunModally(dialog, [](wxDialog& standing) { standing.EndModal(wxID_OK); });
}

// The real player dialog, answered through its own buttons.
wxString PromptModally(wxWindow* parent, ScoreStore* store)
{
    PlayerDialog dialog(parent, store);
    RunModally(dialog, [](wxDialog& standing) {
        for (wxWindow* child : standing.GetChildren()) {
            if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(child))
                field->SetValue(TypedName);
        }
        const int button = TypedName.empty() ? wxID_CANCEL : wxID_OK;
        wxCommandEvent press(wxEVT_BUTTON, button);
        press.SetEventObject(standing.FindWindow(button));
        standing.ProcessWindowEvent(press);
    });
    return dialog.GetPlayerName();
}

class ClosingTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        m_previousDisplay = SetScoresDisplay(ShowScoresModally);
        WhileDialog = nullptr;
    }
    void TearDown() override
    {
        CanvasTest::TearDown();
        SetScoresDisplay(m_previousDisplay);
    }

    enum Layout {
        // A king shuttled between two columns until the log is full, and a stock to turn.
        FULL_LOG,
        // The same with one move less, the stock turned twice and the second card carried to the
        // empty column: neither of the last two moves is recorded, so undoing the first turn finds
        // a card on the waste pile that the stock does not expect back.
        LOG_OUT_OF_STEP,
        // Two aces on columns and nothing else; one has gone to a foundation.
        ONE_ACE_FROM_A_WIN,
    };
    // A fixed deal, so that the stock keeps the same cards under every layout; the game is in
    // play afterwards.
    void Lay(Layout layout)
    {
        MessageRecorder::shown.clear();
        std::srand(20240702);
        game->Deal();
        {
            TableSetup setup(*game);
            setup.Put(C(6), HEARTS, 1);
            setup.Put(C(7), SPADES, 1);
            if (layout != ONE_ACE_FROM_A_WIN) {
                setup.Put(C(4), CLUBS, 13);
                ASSERT_GE(setup.RefillStock(), 2);
            }
        }
        if (layout == FULL_LOG)
            FillLog(*game, C(4), C(5));
        if (layout == LOG_OUT_OF_STEP)
            FillLog(*game, C(4), C(5), MAX_MOVES - 1);
        ShowTable();
        if (layout == LOG_OUT_OF_STEP) {
            Click(OnStock());
            Click(OnStock());
            const int empty = Stack(C(4))->CardCount() == 0 ? C(4) : C(5);
            MoveTo(OnTop(WASTE));
            mouse.MouseDown();
            Settle();
            MoveTo(OnTop(empty));
            mouse.MouseUp();
            Settle();
            ASSERT_EQ(Stack(empty)->CardCount(), 1);
            ASSERT_EQ(BoxesSince(0), (std::vector<wxString>{LOG_FULL, LOG_FULL}));
        }
        if (layout == ONE_ACE_FROM_A_WIN)
            DoubleClick(OnTop(C(6)));
        ASSERT_TRUE(game->IsInPlay());
    }

    // An event the program has not handled yet when the close comes.
    void Queue(wxEventType type, const wxPoint& screen, bool leftHeld)
    {
        wxMouseEvent event(type);
        event.SetEventObject(canvas);
        event.SetPosition(canvas->ScreenToClient(screen));
        event.SetLeftDown(leftHeld);
        canvas->ProcessWindowEvent(event);
    }
    void QueueCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
    }

    // The texts of the boxes shown since the given count.
    std::vector<wxString> BoxesSince(size_t count)
    {
        std::vector<wxString> texts;
        for (size_t i = count; i < MessageRecorder::shown.size(); ++i)
            texts.push_back(MessageRecorder::shown[i].text);
        return texts;
    }

    ScoresDisplayFunction m_previousDisplay = nullptr;
};

enum Queued { STOCK_AT_FULL_LOG, WINNING_DOUBLE_CLICK, EXIT, UNDO, ABOUT };

// The window manager's close is accepted; what the program had not yet handled then comes.
TEST_F(ClosingTest, InputQueuedAfterAnAcceptedCloseOpensNothing)
{
    struct Case {
        const char* what;
        Layout layout;
        Queued queued;
    };
    const Case cases[] = {
        {"a press on the stock at a full log", FULL_LOG, STOCK_AT_FULL_LOG},
        {"a double click that wins", ONE_ACE_FROM_A_WIN, WINNING_DOUBLE_CLICK},
        {"Exit", ONE_ACE_FROM_A_WIN, EXIT},
        {"Undo of a turn the stock cannot take back", LOG_OUT_OF_STEP, UNDO},
        {"About", ONE_ACE_FROM_A_WIN, ABOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        ASSERT_NO_FATAL_FAILURE(Lay(c.layout));
        SetPatienceMessageBox(MessageRecorder::ShowModal);
        MessageRecorder::shown.clear();
        ASSERT_TRUE(m_frame->Close());
        ASSERT_EQ(BoxesSince(0), std::vector<wxString>{ABANDON});

        switch (c.queued) {
        case STOCK_AT_FULL_LOG:
            Queue(wxEVT_LEFT_DOWN, OnStock(), true);
            Queue(wxEVT_LEFT_UP, OnStock(), false);
            break;
        case WINNING_DOUBLE_CLICK: {
            const wxPoint ace = OnTop(C(7));
            Queue(wxEVT_LEFT_DOWN, ace, true);
            Queue(wxEVT_LEFT_UP, ace, false);
            Queue(wxEVT_LEFT_DCLICK, ace, true);
            Queue(wxEVT_LEFT_UP, ace, false);
            break;
        }
        case EXIT:
            QueueCommand(ID_PATIENCE_EXIT);
            break;
        case UNDO:
            QueueCommand(ID_PATIENCE_UNDO);
            break;
        case ABOUT:
            QueueCommand(ID_PATIENCE_ABOUT);
            break;
        }
        Settle();
        EXPECT_EQ(BoxesSince(1), std::vector<wxString>{});
        EXPECT_FALSE(m_frame);
        SetPatienceMessageBox(MessageRecorder::Show);
    }
}

enum Standing { LOG_FULL_BOX, WIN_QUESTION, SCORES_DIALOG };

// The window manager's close comes while a box or dialog of the program stands over the table.
TEST_F(ClosingTest, ACloseWhileABoxStandsEndsTheProgramOnceTheBoxHasGone)
{
    struct Case {
        const char* what;
        Layout layout;
        Standing standing;
        std::vector<wxString> boxes;
    };
    const Case cases[] = {
        {"the box of a full log", FULL_LOG, LOG_FULL_BOX, {LOG_FULL, ABANDON}},
        {"the question after a win", ONE_ACE_FROM_A_WIN, WIN_QUESTION, {PLAY_AGAIN}},
        {"the scores", ONE_ACE_FROM_A_WIN, SCORES_DIALOG, {ABANDON}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        ASSERT_NO_FATAL_FAILURE(Lay(c.layout));
        SetPatienceMessageBox(MessageRecorder::ShowModal);
        MessageRecorder::shown.clear();
        bool goneAtOnce = false;
        const std::function<void()> close = [&] {
            m_frame->Close();
            goneAtOnce = !m_frame || !m_frame->IsShown();
        };
        if (c.standing == SCORES_DIALOG)
            WhileDialog = close;
        else
            MessageRecorder::whileModal = close;

        switch (c.standing) {
        case LOG_FULL_BOX:
            Click(OnStock());
            break;
        case WIN_QUESTION:
            DoubleClick(OnTop(C(7)));
            break;
        case SCORES_DIALOG:
            QueueCommand(ID_PATIENCE_SCORES);
            break;
        }
        Settle();
        EXPECT_EQ(BoxesSince(0), c.boxes);
        EXPECT_TRUE(goneAtOnce) << "the window leaves the screen when the close is accepted";
        EXPECT_FALSE(m_frame);
        SetPatienceMessageBox(MessageRecorder::Show);
        MessageRecorder::whileModal = nullptr;
        WhileDialog = nullptr;
    }
}

// The close comes while the player prompt stands; the player then cancels it or chooses a player
// with a record, which stays as it was: that player has not played.
TEST_F(ClosingTest, ACloseWhileThePlayerPromptStandsEndsTheProgramOnceThePromptHasGone)
{
    SetPlayerPrompt(PromptModally);
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a player chosen" : "cancelled");
        PromptAnswer += "+";
        TypedName = chosen ? PromptAnswer : "";
        {
            ScoreStore store(wxTheApp->GetAppName());
            store.WriteScore(PromptAnswer, 2, 5, 300);
        }
        WhileDialog = [this] { m_frame->Close(); };
        PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
        m_frame = frame;
        frame->Show(true);
        for (int i = 0; i < 200 && m_frame; ++i) {
            wxMilliSleep(10);
            PumpEvents();
        }
        Settle();
        EXPECT_FALSE(m_frame);
        EXPECT_TRUE(MessageRecorder::shown.empty());
        int wins, games, score;
        ScoreStore(wxTheApp->GetAppName()).ReadScore(PromptAnswer, &wins, &games, &score);
        EXPECT_EQ(wins, 2);
        EXPECT_EQ(games, 5);
        EXPECT_EQ(score, 300);
    }
}

// The player chosen has a record that fails its check; the close comes while the warning stands.
TEST_F(ClosingTest, ACloseWhileTheWarningOfACorruptedRecordStandsEndsTheProgramOnceItHasGone)
{
    WriteScoreFile(wxTheApp->GetAppName(),
                   "[Players/" + PromptAnswer + "]\nScore=5\nGames=2\nWins=1\nCheck=1\n");
    SetPatienceMessageBox(MessageRecorder::ShowModal);
    MessageRecorder::whileModal = [this] { m_frame->Close(); };
    Open();
    Settle();
    EXPECT_EQ(BoxesSince(0), std::vector<wxString>{"Score file corrupted"});
    EXPECT_FALSE(m_frame);
    int wins, games, score;
    ScoreStore(wxTheApp->GetAppName()).ReadScore(PromptAnswer, &wins, &games, &score);
    EXPECT_EQ(games, 0) << "the record starts again from nothing";
}

// The window manager's close while the left button holds a card over the table.
TEST_F(ClosingTest, ACloseWhileACardIsInTheHandPutsItBackAndLetsGoOfTheMouse)
{
    struct Case {
        const char* what;
        bool inPlay;
        bool stays;
    };
    const Case cases[] = {
        {"no game in play: no question", false, false},
        {"abandoning answered No", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        std::srand(20240703);
        game->Deal();
        Card* two = ShowTwoOnAFoundation();
        ASSERT_NE(two, nullptr);
        if (c.inPlay)
            Click(OnStock());
        const wxImage before = WindowImage(canvas);
        const int logPosition = game->GetLogPosition();

        const wxPoint home = OnTop(F(0));
        MoveTo(home);
        mouse.MouseDown();
        Settle();
        MoveTo(home + wxPoint(40, 150));
        ASSERT_EQ(game->GetDragCard(), two);
        SetPatienceMessageBox(MessageRecorder::ShowModal);
        MessageRecorder::answers.push_back(wxNO);
        m_frame->Close();
        Settle();
        SetPatienceMessageBox(MessageRecorder::Show);
        EXPECT_EQ(bool(m_frame), c.stays);
        if (c.stays) {
            EXPECT_FALSE(canvas->HasCapture());
            EXPECT_EQ(game->GetDragCard(), nullptr);
            EXPECT_EQ(Stack(F(0))->TopCard(), two);
            EXPECT_EQ(ImageDifference(WindowImage(canvas), before), "");
        }
        mouse.MouseUp();
        Settle();
        if (c.stays) {
            EXPECT_EQ(Stack(F(0))->TopCard(), two);
            EXPECT_EQ(game->GetLogPosition(), logPosition);
            EXPECT_EQ(ImageDifference(WindowImage(canvas), before), "");
            m_frame->Destroy();
            Settle();
        }
    }
}

} // namespace
