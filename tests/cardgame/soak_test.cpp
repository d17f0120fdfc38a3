// Thousands of random gestures, keys, menu commands and close requests on the card table, checking
// after every event that each of the 104 cards lies exactly once on the table or in the hand, that
// the move log stays within its bounds, and that an accepted close ends the window with no box
// opening after it. Part of the boxes stand in a real modal loop, and some of those see the window
// manager's close request while they stand.
#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "patiencecanvas.h"
#include "patienceframe.h"
#include "randominput.h"
#include "scoresdialog.h"
#include "tablesetup.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const ABANDON = "Are you sure you want to\nabandon the current game?";
// A close request as the window manager sends it, among the menu commands.
const int WINDOW_CLOSE = -1;
// How often a box stands in a real modal loop, and how often a close request comes while one does;
// each costs a good part of a second.
const int MODAL_PERCENT = 20;
const int CLOSE_WHILE_MODAL_PERCENT = 40;

RandomInput* Input = nullptr;
// The player refuses to abandon the game, so that one long game goes on.
bool KeepTheGame = false;
wxWeakRef<PatienceFrame> SoakFrame;
int BoxesAfterClose = 0;
int ModalBoxes = 0;

// The close has been accepted; the window goes at the next idle time.
bool Closing()
{
    return !SoakFrame || SoakFrame->GetCanvas()->IsClosed();
}

int AnswerRandomly(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (Closing())
        ++BoxesAfterClose;
    MessageRecorder::answers.push_back(KeepTheGame && text == ABANDON ? wxNO : Input->AnswerFor(style));
    if (!Input->Chance(MODAL_PERCENT))
        return MessageRecorder::Show(text, caption, style, parent);
    ++ModalBoxes;
    if (Input->Chance(CLOSE_WHILE_MODAL_PERCENT)) {
        MessageRecorder::whileModal = [] {
            if (SoakFrame)
                CloseFromWindowManager(SoakFrame);
        };
    }
    return MessageRecorder::ShowModal(text, caption, style, parent);
}

wxString SoakPlayer(wxWindow*, ScoreStore*)
{
    return "Soak Tester";
}

void CloseAtOnce(ScoresDialog&)
{
}

// Empty while every card lies exactly once and the log is within bounds; otherwise what is wrong.
std::string TableFault(Game& game)
{
    // The stock keeps every card of the game in its slots, also those now elsewhere.
    std::map<Card*, int> seen;
    for (int slot = 0; slot < MAX_STACK_CARDS; ++slot) {
        Card* card = game.GetStock()->CardInSlot(slot);
        if (!card || seen.count(card))
            return "the stock's slots do not hold 104 different cards";
        seen[card] = 0;
    }
    auto count = [&](Card* card, const std::string& where) -> std::string {
        auto found = seen.find(card);
        if (found == seen.end())
            return where + " holds a card that is not of this game";
        if (++found->second > 1)
            return "a card lies twice, the second time " + where;
        return "";
    };
    for (int index = STOCK; index <= C(COLUMN_COUNT - 1); ++index) {
        CardStack* stack = StackAt(game, index);
        if (stack->CardCount() < 0 || stack->CardCount() > MAX_STACK_CARDS)
            return "stack " + std::to_string(index) + " counts " + std::to_string(stack->CardCount()) + " cards";
        for (int slot = 0; slot < stack->CardCount(); ++slot) {
            std::string fault = count(stack->CardInSlot(slot), "on stack " + std::to_string(index));
            if (!fault.empty())
                return fault;
        }
    }
    if (game.GetDragCard()) {
        std::string fault = count(game.GetDragCard(), "in the hand");
        if (!fault.empty())
            return fault;
    }
    for (const auto& [card, times] : seen) {
        if (times == 0)
            return "a card has dropped off the table";
    }
    if (game.GetLogPosition() < 0 || game.GetLogPosition() > game.GetLogEnd() || game.GetLogEnd() > MAX_MOVES)
        return "log position " + std::to_string(game.GetLogPosition()) + " and end " +
               std::to_string(game.GetLogEnd()) + " outside 0.." + std::to_string(MAX_MOVES);
    return "";
}

class CardSoakTest : public testing::Test {
protected:
    void SetUp() override
    {
        MessageRecorder::Reset();
        BoxesAfterClose = 0;
        ModalBoxes = 0;
        KeepTheGame = false;
        m_previousBox = SetPatienceMessageBox(MessageRecorder::Show);
        m_previousPrompt = SetPlayerPrompt(SoakPlayer);
        m_previousDisplay = SetScoresDisplay(CloseAtOnce);
    }

    void TearDown() override
    {
        Input = nullptr;
        SetPatienceMessageBox(MessageRecorder::Show);
        if (m_frame)
            m_frame->Destroy();
        PumpEvents();
        SetScoresDisplay(m_previousDisplay);
        SetPlayerPrompt(m_previousPrompt);
        SetPatienceMessageBox(m_previousBox);
    }

    void Open()
    {
        PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
        m_frame = frame;
        SoakFrame = frame;
        frame->Show(true);
        PumpUntil([frame] { return !frame->GetCanvas()->GetPlayer().empty(); });
        ASSERT_EQ(frame->GetCanvas()->GetPlayer(), "Soak Tester");
    }

    PatienceCanvas* Canvas() { return m_frame->GetCanvas(); }
    Game& TheGame() { return *Canvas()->GetGame(); }

    // Most presses and drags go where a player would aim: with a card in the hand mostly to a stack
    // that takes it, otherwise to the top card of a stack, the stock more often than the rest.
    wxPoint Aim(RandomInput& input)
    {
        const wxSize size = m_size;
        if (Closing() || input.Chance(20))
            return wxPoint(input.Below(size.x), input.Below(size.y));
        std::vector<CardStack*> targets;
        Card* hand = TheGame().GetDragCard();
        for (int index = F(0); hand && index <= C(COLUMN_COUNT - 1); ++index) {
            if (StackAt(TheGame(), index)->AcceptsCard(hand))
                targets.push_back(StackAt(TheGame(), index));
        }
        if (targets.empty() || input.Chance(30)) {
            targets = {TheGame().GetStock()};
            for (int index = STOCK; index <= C(COLUMN_COUNT - 1); ++index)
                targets.push_back(StackAt(TheGame(), index));
        }
        int x, y;
        input.Pick(targets)->TopCardPosition(&x, &y);
        return wxPoint(x + input.Below(CARD_WIDTH), y + input.Below(CARD_HEIGHT));
    }

    // Drags the top card of one stack onto another through the window.
    void Move(int from, int to)
    {
        int x, y;
        StackAt(TheGame(), from)->TopCardPosition(&x, &y);
        Mouse(wxEVT_LEFT_DOWN, x + 10, y + 10, true);
        StackAt(TheGame(), to)->TopCardPosition(&x, &y);
        Mouse(wxEVT_MOTION, x + 10, y + 10, true);
        Mouse(wxEVT_LEFT_UP, x + 10, y + 10, false);
    }

    void Mouse(wxEventType type, int x, int y, bool held)
    {
        wxMouseEvent event(type);
        event.SetEventObject(Canvas());
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(held);
        Canvas()->ProcessWindowEvent(event);
    }

    // A check item's state turns before its command arrives, as when the user picks it.
    void Command(int id)
    {
        if (!m_frame)
            return;
        if (id == WINDOW_CLOSE) {
            CloseFromWindowManager(m_frame);
            return;
        }
        wxMenuBar* bar = m_frame->GetMenuBar();
        wxCommandEvent event(wxEVT_MENU, id);
        if (bar->FindItem(id)->IsCheckable()) {
            bar->Check(id, !bar->IsChecked(id));
            event.SetInt(bar->IsChecked(id));
        }
        m_frame->ProcessWindowEvent(event);
    }

    // After an accepted close the window goes as soon as the program is idle, whatever input was
    // still on its way; the player then starts the program again. Empty, or what went wrong.
    std::string StartAgainAfterClose()
    {
        for (int round = 0; round < 20 && m_frame; ++round)
            PumpEvents();
        if (m_frame)
            return "the window stayed after its close was accepted";
        ++m_closes;
        Open();
        return "";
    }

    // Sends the events of the input, with the menu commands among them, stopping at the first fault
    // or once the gestures are done and covered() holds; returns how many events went. A window
    // opened again deals from the clock, so a run may need more gestures than another to cover the
    // same ground; it gets up to ten times as many.
    int Soak(RandomInput& input, unsigned seed, int gestures, const std::vector<int>& commands, bool deal = true,
             const std::function<bool()>& covered = [] { return true; })
    {
        Input = &input;
        std::srand(seed);
        SetPatienceMessageBox(AnswerRandomly);
        m_size = Canvas()->GetClientSize();
        if (deal)
            Command(ID_PATIENCE_NEW);

        int events = 0;
        std::string fault = TableFault(TheGame());
        const std::function<void()> check = [&] {
            ++events;
            if (fault.empty() && BoxesAfterClose > 0)
                fault = "a box opened after the close was accepted";
            if (fault.empty() && !Closing()) {
                fault = TableFault(TheGame());
                m_longestLog = std::max(m_longestLog, TheGame().GetLogEnd());
            }
            if (events % 16 == 0)
                PumpEvents();
        };
        const std::vector<int> keys = {' ', 'n', 'u', 'r', WXK_RETURN, WXK_LEFT, WXK_DELETE, WXK_F1};
        for (int gesture = 0; (gesture < gestures || !covered()) && gesture < 10 * gestures && fault.empty();
             ++gesture) {
            if (Closing()) {
                fault = StartAgainAfterClose();
                if (!fault.empty() || HasFatalFailure())
                    break;
            }
            // The window may go at any event of the gesture; what is left of it still arrives.
            wxWeakRef<PatienceCanvas> canvas(Canvas());
            const int kind = input.Below(100);
            if (kind < 85) {
                input.MouseGesture(canvas, check, [&] { return Aim(input); });
            } else if (kind < 90) {
                input.Key(canvas, input.Pick(keys), check);
            } else {
                Command(input.Pick(commands));
                check();
            }
        }
        PumpEvents();
        EXPECT_EQ(fault, "") << "seed " << seed << ", after event " << events;
        return events;
    }

    wxWeakRef<PatienceFrame> m_frame;
    wxSize m_size; // the table's, kept for the gestures that go on after the window has gone
    int m_longestLog = 0;
    int m_closes = 0;
    MessageBoxFunction m_previousBox = nullptr;
    PlayerPromptFunction m_previousPrompt = nullptr;
    ScoresDisplayFunction m_previousDisplay = nullptr;
};

TEST_F(CardSoakTest, RandomPlayKeepsEveryCardOnceAndTheLogInBounds)
{
    Open();
    RandomInput input(20240614);
    input.SetButtonWeights(8, 2, 1);
    const std::vector<int> commands = {ID_PATIENCE_UNDO,   ID_PATIENCE_UNDO,       ID_PATIENCE_REDO,
                                       ID_PATIENCE_REDO,   ID_PATIENCE_NEW,        ID_PATIENCE_SCORES,
                                       ID_PATIENCE_ABOUT,  ID_PATIENCE_RIGHT_UNDO, ID_PATIENCE_HELPING_HAND,
                                       ID_PATIENCE_EXIT,   WINDOW_CLOSE};
    const int events = Soak(input, 20240614, 1000, commands, true,
                            [this] { return m_longestLog > 5 && m_closes > 2 && ModalBoxes > 2; });
    EXPECT_GT(events, 3000);
    EXPECT_GT(m_longestLog, 5) << "the soak hardly moved a card";
    EXPECT_GT(m_closes, 2) << "the soak hardly closed the window";
    EXPECT_GT(ModalBoxes, 2) << "hardly a box stood in a modal loop";
    fprintf(stderr, "DEBUG events=%d log=%d closes=%d modal=%d shown=%zu\n", events, m_longestLog, m_closes, ModalBoxes, MessageRecorder::shown.size());
}

// One game played on past the end of the log, undoing and redoing over moves it could not record.
// The table is laid out so that a card can shuttle between empty columns, and the player shuttles
// one until the log is nearly full. The window is asked to close now and then, but the player
// refuses to abandon the game.
TEST_F(CardSoakTest, ALongGameRunsPastAFullLog)
{
    Open();
    {
        TableSetup table(TheGame());
        for (int copy = 0; copy < 2; ++copy) {
            for (int suit = CLUBS; suit <= SPADES; ++suit) {
                for (int rank = 1; rank <= 13; ++rank) {
                    const int placed = 2 * (13 * suit + rank - 1) + copy;
                    table.Put(placed < 64 ? WASTE : C(placed % 4), suit, rank);
                }
            }
        }
    }
    Canvas()->Refresh();
    PumpEvents();
    const int shuttle[2] = {C(4), C(5)};
    Move(WASTE, shuttle[0]);
    for (int move = 1; move < MAX_MOVES - 2; ++move)
        Move(shuttle[(move + 1) % 2], shuttle[move % 2]);
    ASSERT_EQ(TheGame().GetLogPosition(), MAX_MOVES - 2);

    RandomInput input(20240615);
    input.SetButtonWeights(16, 1, 1);
    KeepTheGame = true;
    const std::vector<int> commands = {ID_PATIENCE_UNDO,  ID_PATIENCE_REDO, ID_PATIENCE_REDO,
                                       ID_PATIENCE_ABOUT, ID_PATIENCE_EXIT, WINDOW_CLOSE};
    const int events = Soak(input, 20240615, 600, commands, false);
    EXPECT_GT(events, 2000);
    EXPECT_EQ(m_longestLog, MAX_MOVES);
    int unrecorded = 0;
    for (const ShownMessage& message : MessageRecorder::shown)
        unrecorded += message.text == "Game::DoMove() Undo buffer full";
    EXPECT_GT(unrecorded, 5);
}

} // namespace
