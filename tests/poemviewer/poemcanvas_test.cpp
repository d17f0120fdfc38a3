// The drawing window under the real display: keys, dragging the frame and the popup menu.
#include "messagerecorder.h"
#include "page.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cstring>
#include <functional>

namespace {

// Two pages are enough to see a page turn as PageNumber going from 0 to 1.
const char* const TWO_PAGES = "@T Paged\nfirst page\n@P\nsecond page\n";

class CanvasTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        Start(TWO_PAGES);
        m_canvas = TheFrame->GetCanvas();
        // Without a window manager the keyboard follows the pointer.
        m_simulator.MouseMove(PointOnPage(0.5, 0.5));
        m_canvas->SetFocus();
        // Pointer moves and focus changes reach the display asynchronously, so the set-up waits
        // until both hold. It then clears the recorder, so that messages from start-up are not
        // counted by the tests.
        PumpUntil([this] { return wxGetMousePosition() == PointOnPage(0.5, 0.5) && m_canvas->HasFocus(); });
        MessageRecorder::Reset();
    }

    // across and down are fractions of the canvas's client size. For example, 0.5, 0.5 on a 400 by
    // 300 client area is client point (200, 150), and it is returned in screen coordinates for the
    // simulator.
    wxPoint PointOnPage(double across, double down) const
    {
        wxSize size = m_canvas->GetClientSize();
        return m_canvas->ClientToScreen(wxPoint(int(size.x * across), int(size.y * down)));
    }

    // The event goes straight to the canvas's handlers, not through the display, always at client
    // point (40, 40). setUp can mark buttons as held before it is processed.
    void SendMouse(wxEventType type, std::function<void(wxMouseEvent&)> setUp = nullptr)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(40, 40));
        event.SetEventObject(m_canvas);
        if (setUp)
            setUp(event);
        m_canvas->ProcessWindowEvent(event);
    }

    PoemCanvas* m_canvas = nullptr;
    wxUIActionSimulator m_simulator;
};

TEST_F(CanvasTest, SpaceTurnsThePage)
{
    EXPECT_EQ(PageNumber, 0);
    m_simulator.Char(' ');
    // PumpUntil returns whether the condition came true before it gave up waiting.
    EXPECT_TRUE(PumpUntil([] { return PageNumber == 1; }));
}

TEST_F(CanvasTest, EscapeClosesTheProgram)
{
    m_simulator.Char(WXK_ESCAPE);
    // m_frame reads as false once the frame has been destroyed. Closing must show no message box.
    EXPECT_TRUE(PumpUntil([this] { return !m_frame; }));
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(CanvasTest, OtherKeysDoNothing)
{
    const int layouts = LayoutCount;
    // None of these keys may turn the page, lay it out, ask anything or close the frame.
    for (int key : {int('x'), int('p'), int('P'), int('b'), int('+'), int(WXK_RETURN), int(WXK_LEFT), int(WXK_PAGEDOWN)})
        Key(key);
    EXPECT_EQ(PageNumber, 0);
    EXPECT_EQ(LayoutCount, layouts);
    EXPECT_TRUE(PromptRecorder::asked.empty());
    EXPECT_FALSE(FrameClosed());
}

TEST_F(CanvasTest, KeysThatReachTheFrameActAsInTheWindow)
{
    // A space sent to the frame rather than to the canvas must turn the page too.
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = ' ';
    TheFrame->ProcessWindowEvent(event);
    EXPECT_EQ(PageNumber, 1);
}

TEST_F(CanvasTest, DraggingWithTheLeftButtonMovesTheFrameByThePointersTravel)
{
    const wxPoint before = TheFrame->GetPosition();
    const wxPoint start = PointOnPage(0.5, 0.5);
    m_simulator.MouseMove(start);
    PumpUntil([start] { return wxGetMousePosition() == start; });
    // The press captures the mouse and records where the drag began: the pointer's screen position
    // in DragStartX/Y and the frame's position in DragFrameX/Y.
    m_simulator.MouseDown();
    EXPECT_TRUE(PumpUntil([this] { return m_canvas->HasCapture(); }));
    EXPECT_EQ(wxPoint(DragStartX, DragStartY), start);
    EXPECT_EQ(wxPoint(DragFrameX, DragFrameY), before);

    // The frame moves by the pointer's travel from the press. Moving by (30, 20) puts it at before
    // + (30, 20), and the next move is measured from the same start, not from the previous move.
    m_simulator.MouseMove(start + wxPoint(30, 20));
    EXPECT_TRUE(PumpUntil([&] { return TheFrame->GetPosition() == before + wxPoint(30, 20); }));
    m_simulator.MouseMove(start + wxPoint(55, 45));
    EXPECT_TRUE(PumpUntil([&] { return TheFrame->GetPosition() == before + wxPoint(55, 45); }));
    m_simulator.MouseUp();
    EXPECT_TRUE(PumpUntil([this] { return !m_canvas->HasCapture(); }));
    EXPECT_EQ(TheFrame->GetPosition(), before + wxPoint(55, 45));

    // Moving without a button leaves the frame where the drag left it.
    m_simulator.MouseMove(PointOnPage(0.3, 0.3));
    PumpEvents();
    EXPECT_EQ(TheFrame->GetPosition(), before + wxPoint(55, 45));
}

TEST_F(CanvasTest, OtherMouseEventsDoNothing)
{
    // A known frame position makes any movement caused by the cases show.
    TheFrame->Move(100, 80);
    PumpEvents();
    auto leftHeld = [](wxMouseEvent& event) { event.SetLeftDown(true); };
    auto middleHeld = [](wxMouseEvent& event) { event.SetMiddleDown(true); };
    auto rightHeld = [](wxMouseEvent& event) { event.SetRightDown(true); };
    SendMouse(wxEVT_LEFT_DOWN);
    // A left press captures the mouse. Releasing it at once lets each case check that it takes no
    // capture of its own.
    m_canvas->ReleaseMouse();
    const struct {
        const char* what;
        wxEventType type;
        std::function<void(wxMouseEvent&)> setUp;
    } cases[] = {
        {"middle press", wxEVT_MIDDLE_DOWN, nullptr},
        {"middle release", wxEVT_MIDDLE_UP, nullptr},
        {"right release", wxEVT_RIGHT_UP, nullptr},
        {"left double click", wxEVT_LEFT_DCLICK, leftHeld},
        {"middle double click", wxEVT_MIDDLE_DCLICK, nullptr},
        {"right double click", wxEVT_RIGHT_DCLICK, nullptr},
        {"left release that ends a double click", wxEVT_LEFT_UP, nullptr},
        {"motion without a button", wxEVT_MOTION, nullptr},
        {"motion with the middle button", wxEVT_MOTION, middleHeld},
        {"motion with the right button", wxEVT_MOTION, rightHeld},
        {"pointer enters", wxEVT_ENTER_WINDOW, nullptr},
        {"pointer leaves", wxEVT_LEAVE_WINDOW, leftHeld},
    };
    for (const auto& c : cases) {
        SendMouse(c.type, c.setUp);
        EXPECT_EQ(TheFrame->GetPosition(), wxPoint(100, 80)) << c.what;
        EXPECT_FALSE(m_canvas->HasCapture()) << c.what;
    }
    EXPECT_EQ(PageNumber, 0);
}

TEST_F(CanvasTest, ARightPressOpensThePopupMenuWhoseItemsReachTheFrame)
{
    int opened = 0;
    // Skip lets the menu's own handling of the open event go on. CallAfter holds back the keys
    // until the menu is up, so DOWN then RETURN choose the first entry.
    ThePopupMenu->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++opened;
        event.Skip();
        // Choose the first entry, "Next poem/page", once the menu is up.
        wxTheApp->CallAfter([this] {
            m_simulator.Char(WXK_DOWN);
            m_simulator.Char(WXK_RETURN);
        });
    });
    m_simulator.MouseDown(wxMOUSE_BTN_RIGHT);
    m_simulator.MouseUp(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(PumpUntil([] { return PageNumber == 1; }));
    EXPECT_EQ(opened, 1);
}

TEST_F(CanvasTest, APaintWithoutAPageImageDrawsNothing)
{
    // The paint must cope with no page image. The pointer is put back afterwards so that later
    // code finds the image again.
    wxBitmap* page = PageBitmap;
    PageBitmap = nullptr;
    m_canvas->Refresh();
    m_canvas->Update();
    PumpEvents();
    PageBitmap = page;
}

} // namespace
