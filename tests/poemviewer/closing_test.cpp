// Ending the viewer in the middle of things: during a drag, with input or a second close queued
// behind the first; and the closes that the library does not take while a message box, the search
// prompt or the popup menu stands.
#include "collection.h"
#include "messagerecorder.h"
#include "modalrun.h"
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

    // The library dropped the close request: the viewer goes on with its command (layouts in all),
    // stays on the screen and takes commands, and the next close ends it.
    void ExpectCloseNotTaken(int layouts)
    {
        EXPECT_TRUE(PumpUntil([layouts] { return LayoutCount >= layouts; }));
        PumpEvents();
        EXPECT_EQ(LayoutCount, layouts);
        ASSERT_FALSE(FrameClosed());
        EXPECT_TRUE(TheFrame->IsShown());
        Command(ID_POEM_BIGGER);
        EXPECT_EQ(LayoutCount, layouts + 1);
        CloseFromWindowManager(TheFrame);
        ExpectEnded();
    }

    // Opens the popup menu under the pointer and, once it stands, runs what the user does there.
    void WhilePopupMenuStands(const std::function<void()>& action)
    {
        ThePopupMenu->Bind(wxEVT_MENU_OPEN, [action](wxMenuEvent& event) {
            event.Skip();
            wxTheApp->CallAfter(action);
        });
        m_simulator.MouseClick(wxMOUSE_BTN_RIGHT);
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

// Two close requests queued one behind the other, as when the user presses Escape and then the
// close button before the viewer has caught up, or the close button twice.
TEST_F(ClosingTest, TwoCloseRequestsInOneBusySpell)
{
    for (const Closing& closing : CLOSINGS) {
        SCOPED_TRACE(closing.name);
        StartOnPage();
        closing.close(m_simulator);
        CloseFromWindowManager(TheFrame);
        ExpectEnded();
        EXPECT_TRUE(MessageRecorder::shown.empty());
        Restart();
    }
}

// The library takes no close request from the window manager while a modal box or prompt stands,
// nor while the popup menu holds the toolkit's grab: it drops the request.
TEST_F(ClosingTest, ACloseWhileABoxThePromptOrThePopupMenuStandsIsNotTaken)
{
    const std::string onePagePoems = "@T One\nthe lantern\n#\n@T Two\nthe river\n";
    const std::string tooLong = "@T Long\nlantern\n" + std::string(POEM_TEXT_SIZE, 'x') + "\n";
    auto command = [this](int id) { return [this, id] { Command(id); }; };
    auto key = [this](int code) { return [this, code] { Key(code); }; };
    // Downwards from nothing chosen, the fourth entry is "Search".
    auto searchFromPopupMenu = [this] {
        WhilePopupMenuStands([this] {
            for (int code : {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN})
                m_simulator.Char(code);
        });
    };
    // The popup menu, and in it the first entry, "Next poem/page".
    auto nextFromPopupMenu = [this] {
        WhilePopupMenuStands([this] {
            CloseFromWindowManager(TheFrame);
            PumpEvents();
            m_simulator.Char(WXK_DOWN);
            m_simulator.Char(WXK_RETURN);
        });
    };
    enum class Standing { BOX, PROMPT, LIBRARYS_PROMPT, POPUP_MENU };
    struct Case {
        const char* name;
        std::string collection;
        Standing standing;
        const char* answer;
        bool collectionGone;
        std::function<void()> command;
        // What the box says.
        wxString box;
        int layouts;
    };
    const Case cases[] = {
        {"the search prompt", COLLECTION, Standing::PROMPT, "lantern", false, key('s'), "", 1},
        {"the library's search prompt", COLLECTION, Standing::LIBRARYS_PROMPT, "lantern", false, key('s'), "", 1},
        {"the prompt of Search from the popup menu", COLLECTION, Standing::PROMPT, "lantern", false,
         searchFromPopupMenu, "", 1},
        {"search string not found", COLLECTION, Standing::BOX, "nowhere", false, command(ID_POEM_SEARCH),
         NOT_FOUND_TEXT, 0},
        {"the found poem too long", tooLong, Standing::BOX, "lantern", false, command(ID_POEM_SEARCH),
         BUFFER_EXCEEDED_TEXT, 1},
        {"the next poem's file gone", onePagePoems, Standing::BOX, "", true, key(' '),
         FormatWithName(POEM_FILE_MISSING_TEXT, m_stem + ".dat"), 1},
        {"About", COLLECTION, Standing::BOX, "", false, command(ID_POEM_ABOUT), ABOUT_TEXT, 0},
        {"the popup menu", COLLECTION, Standing::POPUP_MENU, "", false, nextFromPopupMenu, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnPage(c.collection);
        SetPoemMessageBox(MessageRecorder::ShowModal);
        SetPoemTextPrompt(PromptRecorder::AskModal);
        PromptRecorder::answers = {c.answer};
        if (c.collectionGone)
            std::filesystem::remove(m_directory.Path("poems.dat"));
        auto close = [] { CloseFromWindowManager(TheFrame); };
        if (c.standing == Standing::BOX)
            MessageRecorder::whileModal = close;
        if (c.standing == Standing::PROMPT)
            PromptRecorder::whileModal = close;

        // The library's prompt: once it stands, a close request; once its loop has gone idle
        // after that, the answer.
        auto standingPrompt = [] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto dialog = dynamic_cast<wxTextEntryDialog*>(window);
                if (dialog && dialog->IsModal() && dialog->IsShownOnScreen())
                    return dialog;
            }
            return static_cast<wxTextEntryDialog*>(nullptr);
        };
        bool closeSent = false;
        bool answered = false;
        auto user = [&](wxIdleEvent& event) {
            event.Skip();
            if (closeSent || !standingPrompt())
                return;
            closeSent = true;
            close();
            WhenTheLoopIsIdle([&] {
                wxTextEntryDialog* prompt = standingPrompt();
                if (!prompt)
                    return;
                prompt->SetValue(c.answer);
                prompt->EndModal(wxID_OK);
                answered = true;
            });
        };
        if (c.standing == Standing::LIBRARYS_PROMPT) {
            SetPoemTextPrompt(m_previousPrompt);
            wxTheApp->Bind(wxEVT_IDLE, user);
        }

        const int layouts = LayoutCount;
        c.command();
        if (c.standing == Standing::LIBRARYS_PROMPT) {
            wxTheApp->Unbind(wxEVT_IDLE, user);
            EXPECT_TRUE(answered);
        }
        ExpectCloseNotTaken(layouts + c.layouts);
        if (c.standing == Standing::PROMPT) {
            EXPECT_EQ(PromptRecorder::asked.size(), 1u);
        }
        ASSERT_EQ(MessageRecorder::shown.size(), c.box.empty() ? 0u : 1u);
        if (!c.box.empty()) {
            EXPECT_EQ(MessageRecorder::shown[0].text, c.box);
        }
        Restart();
    }
}

// The boxes of the start stand before the frame is shown; the start goes on as usual.
TEST_F(ClosingTest, ACloseWhileAStartUpBoxStandsIsNotTaken)
{
    // The missing index and the compiled one are both announced.
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        std::filesystem::remove(m_directory.Path("poems.idx"));
        SetPoemMessageBox(MessageRecorder::ShowModal);
        MessageRecorder::Reset();
        std::function<void()> close = [] { CloseFromWindowManager(TheFrame); };
        MessageRecorder::whileModal = box == 0 ? close : [close] { MessageRecorder::whileModal = close; };
        const int layouts = LayoutCount;
        Start(COLLECTION);
        EXPECT_EQ(MessageRecorder::shown.size(), 2u);
        ExpectCloseNotTaken(layouts + 1);
        Restart();
    }
}

} // namespace
