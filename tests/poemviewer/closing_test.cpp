// Ending the viewer in the middle of things: during a drag, with input still queued, and while a
// message box, the search prompt or the popup menu stands.
#include "collection.h"
#include "messagerecorder.h"
#include "page.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "search.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const COLLECTION = "@T First\na rose\n@P\nsecond page\n#\n@T Second\nthe lantern\n";

class ClosingTest : public ViewerTest {
protected:
    void TearDown() override
    {
        // A button that a failed check left held would start a drag in the next test.
        m_simulator.MouseUp(wxMOUSE_BTN_LEFT);
        PumpEvents();
        ViewerTest::TearDown();
    }

    // Starts the viewer with the pointer over its page and the keyboard on it.
    void StartOnPage(const std::string& collection = COLLECTION)
    {
        Start(collection);
        PoemCanvas* canvas = TheFrame->GetCanvas();
        // The pointer comes in from outside, so that it is known to be over the page once the
        // window hears it enter.
        bool entered = false;
        auto enter = [&entered](wxMouseEvent& event) {
            entered = true;
            event.Skip();
        };
        canvas->Bind(wxEVT_ENTER_WINDOW, enter);
        const wxSize size = canvas->GetClientSize();
        m_simulator.MouseMove(canvas->ClientToScreen(wxPoint(size.x + 100, size.y + 100)));
        PumpEvents();
        m_simulator.MouseMove(canvas->ClientToScreen(wxPoint(size.x / 4, 30)));
        canvas->SetFocus();
        PumpUntil([&] { return entered && canvas->HasFocus(); });
        canvas->Unbind(wxEVT_ENTER_WINDOW, enter);
        // After a run that ended during a drag the toolkit, which never saw that button's release,
        // gives the next press to the vanished window; a first click takes that part. The next
        // press comes far enough from it not to make a double click.
        m_simulator.MouseClick(wxMOUSE_BTN_LEFT);
        PumpUntil([canvas] { return !canvas->HasCapture(); });
        m_simulator.MouseMove(canvas->ClientToScreen(wxPoint(size.x / 2, 30)));
        PumpEvents();
        MessageRecorder::Reset();
        PromptRecorder::Reset();
    }

    void PressLeftOnPage()
    {
        m_simulator.MouseDown(wxMOUSE_BTN_LEFT);
        ASSERT_TRUE(PumpUntil([] { return TheFrame->GetCanvas()->HasCapture(); }));
    }

    // Waits until the frame has gone, and checks that it left nothing behind.
    void ExpectEnded()
    {
        EXPECT_TRUE(PumpUntil([this] { return !m_frame; }));
        EXPECT_EQ(TheFrame, nullptr);
        EXPECT_EQ(ThePopupMenu, nullptr);
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    }

    // Ends this run of the viewer after ExpectEnded, so that a table may start the next.
    void Restart()
    {
        m_simulator.MouseUp(wxMOUSE_BTN_LEFT);
        Stop();
        SetPoemMessageBox(MessageRecorder::Show);
        SetPoemTextPrompt(PromptRecorder::Ask);
    }

    wxUIActionSimulator m_simulator;
};

struct Closing {
    const char* name;
    std::function<void(wxUIActionSimulator&)> close;
};

const Closing CLOSINGS[] = {
    {"Escape", [](wxUIActionSimulator& simulator) { simulator.Char(WXK_ESCAPE); }},
    {"Exit", [](wxUIActionSimulator&) {
         wxCommandEvent event(wxEVT_MENU, ID_POEM_EXIT);
         TheFrame->ProcessWindowEvent(event);
     }},
    {"the window manager", [](wxUIActionSimulator&) { CloseFromWindowManager(TheFrame); }},
};

TEST_F(ClosingTest, ClosingDuringALeftDragLetsGoOfTheMouseFirst)
{
    for (const Closing& closing : CLOSINGS) {
        SCOPED_TRACE(closing.name);
        StartOnPage();
        PressLeftOnPage();
        closing.close(m_simulator);
        ExpectEnded();
        EXPECT_TRUE(MessageRecorder::shown.empty());
        Restart();
    }
}

TEST_F(ClosingTest, ExitFromThePopupMenuDuringALeftDrag)
{
    StartOnPage();
    PressLeftOnPage();
    int opened = 0;
    ThePopupMenu->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++opened;
        event.Skip();
        // Upwards from nothing chosen is the last entry, "Exit".
        wxTheApp->CallAfter([this] {
            m_simulator.Char(WXK_UP);
            m_simulator.Char(WXK_RETURN);
        });
    });
    m_simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    ExpectEnded();
    EXPECT_EQ(opened, 1);
}

// Keys, commands and presses that were already waiting when Escape closed the frame, as when a
// user types ahead of a busy program.
TEST_F(ClosingTest, InputWaitingBehindACloseRequestIsIgnored)
{
    StartOnPage();
    SetPoemMessageBox(MessageRecorder::ShowModal);
    SetPoemTextPrompt(PromptRecorder::AskModal);
    PromptRecorder::answers = {"lantern"};
    const int layouts = LayoutCount;
    int popups = 0;
    ThePopupMenu->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++popups;
        event.Skip();
        wxTheApp->CallAfter([this] { m_simulator.Char(WXK_ESCAPE); });
    });
    auto press = [](wxEventType type) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(30, 30));
        event.SetEventObject(TheFrame->GetCanvas());
        TheFrame->GetCanvas()->ProcessWindowEvent(event);
    };

    Key(WXK_ESCAPE);
    for (int key : {'s', 'n', ' ', 'S'})
        Key(key);
    for (int id : {ID_POEM_SEARCH, ID_POEM_NEXT_MATCH, ID_POEM_NEXT, ID_POEM_ABOUT, ID_POEM_BIGGER})
        Command(id);
    press(wxEVT_LEFT_DOWN);
    press(wxEVT_RIGHT_DOWN);

    ExpectEnded();
    EXPECT_TRUE(PromptRecorder::asked.empty());
    EXPECT_TRUE(MessageRecorder::shown.empty());
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(LayoutCount, layouts);
}

// A close request that arrives while a box stands, whose event loop would let the library delete
// the frame: the frame waits for the box, and the command that showed it goes no further.
TEST_F(ClosingTest, ACloseRequestWhileABoxStands)
{
    const std::string onePagePoems = "@T One\nthe lantern\n#\n@T Two\nthe river\n";
    const std::string tooLong = "@T Long\nlantern\n" + std::string(POEM_TEXT_SIZE, 'x') + "\n";
    auto search = [] { Search(TheFrame, true); };
    auto menu = [](int id) {
        return [id] {
            wxCommandEvent event(wxEVT_MENU, id);
            TheFrame->ProcessWindowEvent(event);
        };
    };
    struct Case {
        const char* name;
        std::string collection;
        const char* answer;
        bool collectionGone;
        std::function<void()> command;
        // Empty when the close comes while the prompt stands.
        wxString box;
    };
    const Case cases[] = {
        {"the search prompt", COLLECTION, "lantern", false, search, ""},
        {"search string not found", COLLECTION, "nowhere", false, search, NOT_FOUND_TEXT},
        {"the found poem too long", tooLong, "lantern", false, search, BUFFER_EXCEEDED_TEXT},
        {"the next poem's file gone", onePagePoems, "", true, menu(ID_POEM_NEXT),
         FormatWithName(POEM_FILE_MISSING_TEXT, m_stem + ".dat")},
        {"About", COLLECTION, "", false, menu(ID_POEM_ABOUT), ABOUT_TEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnPage(c.collection);
        SetPoemMessageBox(MessageRecorder::ShowModal);
        SetPoemTextPrompt(PromptRecorder::AskModal);
        PromptRecorder::answers = {c.answer};
        if (c.collectionGone)
            std::filesystem::remove(m_directory.Path("poems.dat"));
        auto close = [] { TheFrame->Close(true); };
        if (c.box.empty())
            PromptRecorder::whileModal = close;
        else
            MessageRecorder::whileModal = close;
        const int layouts = LayoutCount;
        c.command();
        ExpectEnded();
        EXPECT_EQ(LayoutCount, layouts);
        if (!c.box.empty()) {
            ASSERT_EQ(MessageRecorder::shown.size(), 1u);
            EXPECT_EQ(MessageRecorder::shown[0].text, c.box);
        }
        Restart();
    }
}

TEST_F(ClosingTest, ACloseRequestWhileAStartUpBoxStands)
{
    // Both the missing index and the compiled one are announced before the frame is shown.
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        SetPoemMessageBox(MessageRecorder::ShowModal);
        MessageRecorder::Reset();
        std::function<void()> close = [] { TheFrame->Close(true); };
        MessageRecorder::whileModal = box == 0 ? close : [close] { MessageRecorder::whileModal = close; };
        const int layouts = LayoutCount;
        Start(COLLECTION);
        ExpectEnded();
        EXPECT_EQ(LayoutCount, layouts);
        Restart();
        std::filesystem::remove(m_directory.Path("poems.idx"));
    }
}

// The popup menu runs an event loop of its own while it stands, and its commands run inside it.
TEST_F(ClosingTest, ACloseRequestWhileThePopupMenuOrItsSearchStands)
{
    struct Case {
        const char* name;
        // What the user does once the menu is up; the close comes while the menu or the prompt of
        // its Search stands.
        std::vector<int> keys;
        bool closeInPrompt;
    };
    const Case cases[] = {
        {"the menu", {WXK_ESCAPE}, false},
        {"the prompt of its Search", {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnPage();
        SetPoemTextPrompt(PromptRecorder::AskModal);
        PromptRecorder::answers = {"lantern"};
        auto close = [] { TheFrame->Close(true); };
        if (c.closeInPrompt)
            PromptRecorder::whileModal = close;
        const int layouts = LayoutCount;
        int opened = 0;
        ThePopupMenu->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            ++opened;
            event.Skip();
            wxTheApp->CallAfter([&] {
                if (!c.closeInPrompt)
                    close();
                PumpEvents();
                for (int key : c.keys)
                    m_simulator.Char(key);
            });
        });
        m_simulator.MouseClick(wxMOUSE_BTN_RIGHT);
        ExpectEnded();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(PromptRecorder::asked.size(), c.closeInPrompt ? 1u : 0u);
        EXPECT_EQ(LayoutCount, layouts);
        Restart();
    }
}

// The library's own prompt: its dialog must not go with the frame while it stands.
TEST_F(ClosingTest, ACloseRequestWhileTheLibrarysPromptStands)
{
    StartOnPage();
    SetPoemTextPrompt(m_previousPrompt);
    // Once the prompt stands: a close request, time for its loop to go idle, then an answer.
    int ticks = 0;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxTextEntryDialog* prompt = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto dialog = dynamic_cast<wxTextEntryDialog*>(window);
            if (dialog && dialog->IsModal())
                prompt = dialog;
        }
        if (!prompt)
            return;
        ++ticks;
        if (ticks == 1)
            TheFrame->Close(true);
        if (ticks == 4) {
            prompt->SetValue("lantern");
            prompt->EndModal(wxID_OK);
        }
    });
    user.Start(50);
    const int layouts = LayoutCount;
    Key('s');
    user.Stop();
    ExpectEnded();
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(LayoutCount, layouts);
}

} // namespace
