// Shared main of the test programs: a private HOME, the GUI library, then every test; and the
// helpers every test program uses.
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>

void PumpEvents()
{
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop) {
            while (loop->Pending())
                loop->Dispatch();
        }
        wxTheApp->Yield(true);
    }
}

bool PumpUntil(const std::function<bool()>& done)
{
    const wxLongLong giveUp = wxGetLocalTimeMillis() + 120000;
    for (;;) {
        PumpEvents();
        if (done())
            return true;
        if (wxGetLocalTimeMillis() > giveUp)
            return false;
        wxMilliSleep(10);
    }
}

void CloseFromWindowManager(wxWindow* frame)
{
    using WindowClose = void (*)(void*);
    static const WindowClose close = reinterpret_cast<WindowClose>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
    if (close)
        close(frame->GetHandle());
    else
        ADD_FAILURE() << "the toolkit offers no close request";
}

static wxAppConsole* MakeApp()
{
    return CreateTestApp();
}

// A failed check inside the library fails the running test; its own handler would open a dialog
// that nobody answers.
static void FailTestOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                             const wxString& message)
{
    ADD_FAILURE() << "wxWidgets assertion \"" << condition << "\" failed in " << function << " (" << file << ":"
                  << line << "): " << message;
}

int main(int argc, char** argv)
{
    // No test may touch the real home directory: score and settings files go here.
    std::string home = "/tmp/tebrinth-test-XXXXXX";
    if (mkdtemp(home.data()))
        setenv("HOME", home.c_str(), 1);

    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInitializerFunction(MakeApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxSetAssertHandler(FailTestOnAssert);
    // Library messages go to the test output, never into a log box that waits for a click. The
    // library sets up its own target while it starts, so this comes after.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    // A loop must run so that modal-free dialogs and yields behave as in the program.
    wxEventLoopBase* loop = new wxEventLoop;
    wxEventLoopBase::SetActive(loop);

    int result = RUN_ALL_TESTS();

    wxEventLoopBase::SetActive(nullptr);
    delete loop;
    wxEntryCleanup();
    std::filesystem::remove_all(home);
    return result;
}
