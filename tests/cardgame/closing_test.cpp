// Closing the card game's window: input still queued after the close, a close while a box or
// dialog stands, a second close behind an accepted one, and a close while a card is in the hand.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "modalrun.h"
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
#include <wx/weakref.h>

#include <cstdlib>
#include <functional>

namespace {

const char* const LOG_FULL = "Game::DoMove() Undo buffer full";
const char* const ABANDON = "Are you sure you want to\nabandon the current game?";
const char* const PLAY_AGAIN = "Do you wish to play again?";
const char* const CORRUPTED = "Score file corrupted";

// What the user does while a dialog stands; it then goes as its buttons would end it.
std::function<void()> WhileDialog;
// The name the player types into the player prompt before pressing OK; Cancel when empty.
wxString TypedName;

// Runs the dialog modally; what the user does while it stands runs once, then the answer ends it.
void RunModally(wxDialog& dialog, const std::function<void(wxDialog&)>& answer)
{
    std::function<void()> action = std::move(WhileDialog);
    WhileDialog = nullptr;
    ::RunModally(dialog, std::move(action), answer);
}

void ShowScoresModally(ScoresDialog& dialog)
{
    RunModally(dialog, [](wxDialog& standing) { standing.EndModal(wxID_OK); });
}

// The real player dialog, answered through its own buttons.
wxString PromptModally(wxWindow* parent, ScoreStore* store)
{
    ++PromptCount;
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

enum Standing { WIN_QUESTION, LOG_FULL_BOX, SCORES_DIALOG, PLAYER_PROMPT, CORRUPTED_RECORD };

// The window manager's close comes while a box or dialog of the program stands over the table. The
// library does not pass it on while any stands: the game goes on, and a close afterwards ends the
// program as usual.
TEST_F(ClosingTest, AWindowManagerCloseWhileABoxStandsIsNotTaken)
{
    struct Case {
        const char* what;
        Standing standing;
        std::vector<wxString> boxes;
    };
    const Case cases[] = {
        {"the question after a win", WIN_QUESTION, {PLAY_AGAIN}},
        {"the box of a full log", LOG_FULL_BOX, {LOG_FULL}},
        {"the scores", SCORES_DIALOG, {}},
        {"the player prompt", PLAYER_PROMPT, {}},
        {"the warning of a corrupted record", CORRUPTED_RECORD, {CORRUPTED}},
    };
    const wxString appName = wxTheApp->GetAppName();
    const std::function<void()> close = [this] { CloseFromWindowManager(m_frame); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player each time, whose record only this case writes.
        PromptAnswer += "+";
        MessageRecorder::Reset();
        SetPatienceMessageBox(MessageRecorder::ShowModal);
        PlayerPromptFunction previousPrompt = nullptr;
        if (c.standing == PLAYER_PROMPT) {
            previousPrompt = SetPlayerPrompt(PromptModally);
            TypedName = PromptAnswer;
            WhileDialog = close;
        }
        if (c.standing == CORRUPTED_RECORD) {
            WriteScoreFile(appName, "[Players/" + PromptAnswer + "]\nScore=5\nGames=2\nWins=1\nCheck=1\n");
            MessageRecorder::whileModal = close;
        }
        Open();
        if (previousPrompt)
            SetPlayerPrompt(previousPrompt);

        switch (c.standing) {
        case WIN_QUESTION:
            ASSERT_NO_FATAL_FAILURE(Lay(ONE_ACE_FROM_A_WIN));
            MessageRecorder::whileModal = close;
            DoubleClick(OnTop(C(7)));
            break;
        case LOG_FULL_BOX:
            ASSERT_NO_FATAL_FAILURE(Lay(FULL_LOG));
            MessageRecorder::whileModal = close;
            Click(OnStock());
            break;
        case SCORES_DIALOG:
            ASSERT_NO_FATAL_FAILURE(Lay(FULL_LOG));
            WhileDialog = close;
            QueueCommand(ID_PATIENCE_SCORES);
            break;
        case PLAYER_PROMPT:
        case CORRUPTED_RECORD:
            break;
        }
        Settle();
        EXPECT_EQ(BoxesSince(0), c.boxes);
        EXPECT_FALSE(MessageRecorder::whileModal) << "a box stood when the close came";
        EXPECT_FALSE(WhileDialog) << "a dialog stood when the close came";
        ASSERT_TRUE(m_frame) << "the close is not taken while the box stands";
        EXPECT_TRUE(m_frame->IsShown());
        EXPECT_EQ(canvas->GetPlayer(), PromptAnswer);

        // The game goes on: the stock turns a card.
        const int waste = Stack(WASTE)->CardCount();
        Click(OnStock());
        EXPECT_EQ(Stack(WASTE)->CardCount(), waste + 1);
        ASSERT_TRUE(game->IsInPlay());

        // A close now ends the program after the question, and writes the player's record.
        const int played = game->GetGamesPlayed();
        const size_t shown = MessageRecorder::shown.size();
        CloseFromWindowManager(m_frame);
        Settle();
        EXPECT_EQ(BoxesSince(shown), std::vector<wxString>{ABANDON});
        EXPECT_FALSE(m_frame);
        ScoreStore store(appName);
        EXPECT_EQ(Read(store, PromptAnswer).games, played);
        SetPatienceMessageBox(MessageRecorder::Show);
        MessageRecorder::whileModal = nullptr;
        WhileDialog = nullptr;
    }
}

// The frame that the answer to the next box closes once more, as a player who answers and at once
// presses the close button again.
wxWeakRef<wxFrame> CloseAgain;
int ClosesSentAgain = 0;

int AnswerThenCloseAgain(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    const int answer = MessageRecorder::ShowModal(text, caption, style, parent);
    if (CloseAgain) {
        CloseFromWindowManager(CloseAgain);
        ++ClosesSentAgain;
    }
    CloseAgain = nullptr;
    return answer;
}

// A second close request comes behind the one accepted with Yes, before the frame has gone.
TEST_F(ClosingTest, ASecondCloseQueuedBehindAnAcceptedOneAsksNothing)
{
    struct Case {
        const char* what;
        bool exitFirst;
    };
    const Case cases[] = {
        {"Exit, then the window manager's close", true},
        {"the window manager's close twice", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        ASSERT_NO_FATAL_FAILURE(Lay(ONE_ACE_FROM_A_WIN));
        const int played = game->GetGamesPlayed();
        SetPatienceMessageBox(AnswerThenCloseAgain);
        CloseAgain = m_frame;
        ClosesSentAgain = 0;
        if (c.exitFirst)
            QueueCommand(ID_PATIENCE_EXIT);
        else
            CloseFromWindowManager(m_frame);
        Settle();
        SetPatienceMessageBox(MessageRecorder::Show);
        EXPECT_EQ(BoxesSince(0), std::vector<wxString>{ABANDON});
        EXPECT_EQ(ClosesSentAgain, 1);
        EXPECT_FALSE(m_frame);
        ScoreStore store(wxTheApp->GetAppName());
        EXPECT_EQ(Read(store, PromptAnswer).games, played);
    }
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
        const size_t shown = MessageRecorder::shown.size();
        CloseFromWindowManager(m_frame);
        Settle();
        SetPatienceMessageBox(MessageRecorder::Show);
        EXPECT_EQ(BoxesSince(shown), c.inPlay ? std::vector<wxString>{ABANDON} : std::vector<wxString>{});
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
