// Test helpers for the card table in its real frame.
#include "tablewindow.h"

#include "card.h"
#include "cardstack.h"
#include "game.h"
#include "messagerecorder.h"
#include "patienceframe.h"
#include "tablesetup.h"
#include "wxtest.h"
#include "xserver.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/utils.h>


// Runs the card table in its real frame for tests. CanvasTest::SetUp puts in a recording message
// box and a scripted player prompt, and TearDown puts the earlier ones back. Open shows the frame
// and waits for the prompt. Input goes through wxUIActionSimulator at screen points from OnTop and
// OnStock, each step followed by Settle. The globals here are shared with the prompt: it counts
// its calls in PromptCount, answers PromptAnswer, and repaints RepaintDuringPrompt while open.
int PromptCount = 0;
wxString PromptAnswer;
PatienceCanvas* RepaintDuringPrompt = nullptr;
wxImage ShownDuringPrompt;

namespace {

int PlayerCount = 0;

wxString AnswerPrompt(wxWindow* parent, ScoreStore*)
{
    ++PromptCount;
    // Taken before any forced repaint, so it holds the screen as the prompt first found it.
    ShownDuringPrompt = ScreenImage(parent);
    if (RepaintDuringPrompt) {
        RepaintDuringPrompt->Refresh();
        RepaintDuringPrompt->Update();
        // Events are pumped here so the repaint is handled while the prompt is still open.
        PumpEvents();
    }
    return PromptAnswer;
}

} // namespace

wxImage WindowImage(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxClientDC screen(window);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

wxImage ScreenImage(wxWindow* window)
{
    return ScreenPart(wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize()));
}

void Settle()
{
    int quietRounds = 0;
    // At most 300 rounds of 10 ms, about three seconds, and at least five quiet rounds in a row.
    for (int round = 0; round < 300 && quietRounds < 5; ++round) {
        wxMilliSleep(10);
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        const bool busy = loop && loop->Pending();
        PumpEvents();
        // Any round with events pending starts the quiet count again.
        quietRounds = busy ? 0 : quietRounds + 1;
    }
}

void CanvasTest::SetUp()
{
    MessageRecorder::Reset();
    m_previousBox = SetPatienceMessageBox(MessageRecorder::Show);
    m_previousPrompt = SetPlayerPrompt(AnswerPrompt);
    PromptCount = 0;
    // Every test plays as a new player, so that no record of an earlier test counts in.
    PromptAnswer = wxString::Format("Tester%d", ++PlayerCount);
    RepaintDuringPrompt = nullptr;
}

void CanvasTest::TearDown()
{
    // The weak reference is null once the frame is gone, as after the exit command.
    if (m_frame)
        m_frame->Destroy();
    // Pumping lets the destroyed frame go before the hooks are put back.
    PumpEvents();
    SetPlayerPrompt(m_previousPrompt);
    SetPatienceMessageBox(m_previousBox);
}

void CanvasTest::Open()
{
    PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
    m_frame = frame;
    canvas = frame->GetCanvas();
    game = canvas->GetGame();
    frame->Show(true);
    // Showing the frame brings up the player prompt, and the table waits for its answer.
    PumpUntil([] { return PromptCount > 0; });
    Settle();
}

CardStack* CanvasTest::Stack(int index)
{
    return StackAt(*game, index);
}

wxFrame* CanvasTest::Cover(const wxRect& area)
{
    wxFrame* cover = new wxFrame(nullptr, wxID_ANY, "cover", canvas->ClientToScreen(area.GetTopLeft()),
                                 area.GetSize(), wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    cover->SetBackgroundColour(*wxBLUE);
    cover->Show();
    Settle();
    return cover;
}

void CanvasTest::ShowTable()
{
    canvas->Refresh();
    canvas->Update();
    Settle();
}

Card* CanvasTest::ShowTwoOnAFoundation()
{
    Card* two = nullptr;
    {
        TableSetup setup(*game);
        setup.Put(F(0), SPADES, 1);
        two = setup.Put(F(0), SPADES, 2);
        setup.Put(C(3), HEARTS, 9);
        // Without a stock the table is not shown, and null is returned.
        if (setup.RefillStock() < 1)
            return nullptr;
    }
    ShowTable();
    return two;
}

wxImage CanvasTest::RepaintedTable()
{
    ShowTable();
    return WindowImage(canvas);
}

wxPoint CanvasTest::OnTop(int index)
{
    int x, y;
    Stack(index)->TopCardPosition(&x, &y);
    // The simulator moves the real pointer, so the point is turned into screen coordinates.
    return canvas->ClientToScreen(wxPoint(x + 10, y + 10));
}

wxPoint CanvasTest::OnStock()
{
    return canvas->ClientToScreen(wxPoint(STOCK_X + 20, STOCK_Y + 20));
}

void CanvasTest::MoveTo(const wxPoint& screen)
{
    mouse.MouseMove(screen);
    Settle();
}

void CanvasTest::Click(const wxPoint& screen, int button)
{
    MoveTo(screen);
    mouse.MouseClick(button);
    Settle();
}

void CanvasTest::DoubleClick(const wxPoint& screen)
{
    MoveTo(screen);
    mouse.MouseDblClick();
    Settle();
}

void CanvasTest::ClickWith(int key, const wxPoint& screen, int button)
{
    MoveTo(screen);
    // The key is held down for the whole click.
    mouse.KeyDown(key);
    mouse.MouseClick(button);
    mouse.KeyUp(key);
    Settle();
}
