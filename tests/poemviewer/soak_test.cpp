// Thousands of random gestures, keys, popup menu commands and search strings on the running viewer,
// checking after every event that the page state stays within its tables.
#include "collection.h"
#include "messagerecorder.h"
#include "page.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "randominput.h"
#include "search.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

RandomInput* Input = nullptr;

// The ways a user ends the viewer: Escape, Exit from the popup menu and the window manager's close.
void CloseRandomly()
{
    const int way = Input->Below(3);
    if (way == 0) {
        Input->Key(Input->Chance(80) ? static_cast<wxWindow*>(TheFrame->GetCanvas()) : TheFrame, WXK_ESCAPE, [] {});
    } else if (way == 1) {
        wxCommandEvent event(wxEVT_MENU, ID_POEM_EXIT);
        TheFrame->ProcessWindowEvent(event);
    } else {
        CloseFromWindowManager(TheFrame);
    }
}

// Some boxes and prompts stand in a real modal loop, and now and then the user asks the window
// manager to close the viewer while one does, which the library does not take.
bool StandsInALoop()
{
    if (!Input->Chance(10))
        return false;
    if (Input->Chance(20))
        MessageRecorder::whileModal = [] { CloseFromWindowManager(TheFrame); };
    return true;
}

int AnswerRandomly(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    MessageRecorder::answers = {Input->AnswerFor(style)};
    if (StandsInALoop())
        return MessageRecorder::ShowModal(text, caption, style, parent);
    return MessageRecorder::Show(text, caption, style, parent);
}

// Words of the collection, words it lacks, nothing (a cancelled prompt) and odd bytes.
wxString AskRandomly(const wxString& message, const wxString& caption, const wxString& defaultValue)
{
    static const std::vector<wxString> answers = {
        "", "", "lantern", "river", "e", "page", "zzzz", "LANTERN", "#", "@", " ", "line 7",
        wxString(300, 'a'), wxString::FromUTF8("\xc3\xa9t\xc3\xa9"), wxString::FromUTF8("\xc3\xbf\xe2\x82\xac"),
    };
    PromptRecorder::answers = {Input->Pick(answers)};
    if (StandsInALoop()) {
        PromptRecorder::whileModal = std::move(MessageRecorder::whileModal);
        MessageRecorder::whileModal = nullptr;
        return PromptRecorder::AskModal(message, caption, defaultValue);
    }
    return PromptRecorder::Ask(message, caption, defaultValue);
}

// More pages than the page table once held.
const int MANY_PAGES = 38;

// A collection that reaches the edges: more pages than the page table holds, lines and titles
// longer than their buffers, a poem longer than the text buffer, empty poems and odd markup.
std::string EdgeCollection()
{
    std::string text;
    text += "@T Short\n@A Someone\n\nthe river and the lantern\n#\n";
    text += "@T Many Pages\n";
    for (int page = 0; page < MANY_PAGES; ++page)
        text += "page " + std::to_string(page) + " of the lantern\n@P\n";
    text += "the end\n#\n";
    text += "@T " + std::string(2 * TITLE_BUFFER_SIZE, 'T') + "\n" + std::string(3 * LINE_BUFFER_SIZE, 'w') +
            "\n@P\n" + std::string(LINE_BUFFER_SIZE - 1, 'x') + "\n#\n";
    text += "#\n";
    text += "@\n@X unknown\n@T\n@A\n@P\n@P\n\nafter the empty line\n#\n";
    text += "@T Too Long\n";
    for (int line = 0; line < 3 * POEM_TEXT_SIZE / (2 * LINE_BUFFER_SIZE); ++line)
        text += "line " + std::to_string(line) + std::string(2 * LINE_BUFFER_SIZE, '-') + "\n";
    text += "#\n";
    text += "\xe9t\xe9 \xff\x80 bytes from the top half\nno final line feed";
    return text;
}

// The toolkit's own call that takes a popup menu down, as an Escape from the user does.
using MenuPopdown = void (*)(void*);
const MenuPopdown Popdown = reinterpret_cast<MenuPopdown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown"));

int PopupsOpened = 0;

// Closes the popup menu as soon as it is up: a test cannot wait for a user.
void ClosePopupWhenOpen(wxMenuEvent& event)
{
    ++PopupsOpened;
    event.Skip();
    wxMenu* menu = ThePopupMenu;
    wxTheApp->CallAfter([menu] {
        if (menu == ThePopupMenu)
            Popdown(menu->m_menu);
    });
}

// Empty while the page state lies within its tables; otherwise what is wrong. A closing viewer has
// no page to check.
std::string PageFault()
{
    if (ViewerClosing())
        return "";
    const void* end = std::memchr(PoemText, '\0', POEM_TEXT_SIZE);
    if (!end)
        return "the poem text has no end within its buffer";
    const int length = static_cast<int>(static_cast<const char*>(end) - PoemText);
    if (PageNumber < 0 || size_t(PageNumber) >= PageStarts.size())
        return "page number " + std::to_string(PageNumber) + " outside the page table";
    const int lastStart = HasNextPage ? PageNumber + 1 : PageNumber;
    if (size_t(lastStart) >= PageStarts.size() || PageTitles.size() != PageStarts.size())
        return "a next page without its start";
    for (int page = 0; page <= lastStart; ++page) {
        if (PageStarts[page] < 0 || PageStarts[page] > length)
            return "page " + std::to_string(page) + " starts outside the poem";
        if (page > 0 && PageStarts[page] <= PageStarts[page - 1])
            return "page " + std::to_string(page) + " does not start after the one before";
    }
    if (PoemCount < 0 || PoemCount > POEM_INDEX_SIZE)
        return "poem count " + std::to_string(PoemCount) + " outside the index";
    if (CurrentPoem < -1 || CurrentPoem >= PoemCount)
        return "current poem " + std::to_string(CurrentPoem) + " outside the index";
    if (LineBuffer.size() >= LINE_BUFFER_SIZE)
        return "the line buffer overflows";
    if (TitleBuffer.size() >= TITLE_BUFFER_SIZE)
        return "the title buffer overflows";
    if (PointSize < SMALLEST_POINT_SIZE)
        return "point size " + std::to_string(PointSize) + " below the smallest";
    if (!PageBitmap || !PageBitmap->IsOk())
        return "no page image";
    if (PageBitmap->GetWidth() != PageImageSize(PageWidth, PageHeight).GetWidth())
        return "the page image does not fit the page";
    if (PageBitmap->GetHeight() > PageRoom.GetHeight())
        return "the page is taller than the screen";
    return "";
}

class PoemSoakTest : public ViewerTest {
protected:
    void TearDown() override
    {
        Input = nullptr;
        if (ThePopupMenu)
            ThePopupMenu->Unbind(wxEVT_MENU_OPEN, ClosePopupWhenOpen);
        ViewerTest::TearDown();
    }

    void StartSoaking()
    {
        // A close request at start-up would leave nothing to soak.
        SetPoemMessageBox(MessageRecorder::Show);
        SetPoemTextPrompt(PromptRecorder::Ask);
        Start(EdgeCollection());
        SetPoemMessageBox(AnswerRandomly);
        SetPoemTextPrompt(AskRandomly);
        ThePopupMenu->Bind(wxEVT_MENU_OPEN, ClosePopupWhenOpen);
    }

    // After a close request: empty once the viewer has ended cleanly; otherwise what is wrong.
    std::string EndFault()
    {
        if (!PumpUntil([this] { return !m_frame; }))
            return "the frame stays after a close request";
        if (TheFrame || ThePopupMenu)
            return "the frame or its menu is still named after it has gone";
        if (wxWindow::GetCapture())
            return "a window holds the mouse after the frame has gone";
        return "";
    }

    // Sends the events of seed to a viewer of the collection, starting it again whenever it was
    // closed, until the gestures are done and covered() holds (how many closes and popups a run
    // meets also depends on the machine's speed); returns how many events went.
    int Soak(unsigned seed, int gestures, int& deepestPage, int& closes, const std::function<bool(int events)>& covered)
    {
        RandomInput input(seed);
        Input = &input;
        StartSoaking();
        std::srand(seed);

        int events = 0;
        std::string fault = PageFault();
        const std::function<void()> check = [&] {
            ++events;
            if (events % 16 == 0)
                PumpEvents();
            if (fault.empty())
                fault = PageFault();
            deepestPage = std::max(deepestPage, PageNumber);
            // At times the viewer is closed in the middle of a gesture, while a drag holds the mouse.
            if (!ViewerClosing() && TheFrame->GetCanvas()->HasCapture() && input.Chance(2))
                CloseRandomly();
        };
        const std::vector<int> commands = {ID_POEM_NEXT,   ID_POEM_NEXT,       ID_POEM_PREVIOUS, ID_POEM_PREVIOUS,
                                           ID_POEM_SEARCH, ID_POEM_NEXT_MATCH, ID_POEM_COPY,     ID_POEM_MINIMIZE,
                                           ID_POEM_BIGGER, ID_POEM_SMALLER,    ID_POEM_ABOUT};
        const std::vector<int> keys = {' ', ' ', ' ', 'n', 'N', 's', 'S', 'x', 'q', WXK_RETURN, WXK_LEFT, WXK_F1};
        for (int gesture = 0; (gesture < gestures || !covered(events)) && gesture < 10 * gestures && fault.empty();
             ++gesture) {
            const int kind = input.Below(100);
            if (kind < 50) {
                input.MouseGesture(TheFrame->GetCanvas(), check);
            } else if (kind < 78) {
                input.Key(input.Chance(80) ? static_cast<wxWindow*>(TheFrame->GetCanvas()) : TheFrame,
                          input.Pick(keys), check);
            } else if (kind < 99) {
                // What a user picks from the popup menu.
                wxCommandEvent event(wxEVT_MENU, input.Pick(commands));
                TheFrame->ProcessWindowEvent(event);
                check();
            } else {
                CloseRandomly();
                check();
            }
            if (fault.empty() && ViewerClosing()) {
                ++closes;
                fault = EndFault();
                Stop();
                StartSoaking();
                // The start seeded the generator from the clock.
                std::srand(seed + closes);
            }
        }
        PumpEvents();
        EXPECT_EQ(fault, "") << "seed " << seed << ", after event " << events;
        return events;
    }
};

TEST_F(PoemSoakTest, RandomUseKeepsThePageWithinItsTables)
{
    ASSERT_NE(Popdown, nullptr) << "without it a right press would wait for a user";
    PopupsOpened = 0;
    int deepestPage = 0;
    int closes = 0;
    const int events = Soak(20240612, 700, deepestPage, closes, [&](int sent) {
        return sent > 3000 && deepestPage >= 30 && PopupsOpened > 10 && closes > 10;
    });
    EXPECT_GT(events, 3000);
    // The soak went past the thirty pages the page table once held, right presses opened the popup
    // menu, and the viewer was closed and started again many times.
    EXPECT_GE(deepestPage, 30);
    EXPECT_GT(PopupsOpened, 10);
    EXPECT_GT(closes, 10);
}

} // namespace
