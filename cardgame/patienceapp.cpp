// Start-up of Quarrendale: one frame holding the card table; and its end by a signal.
#include "patienceapp.h"

#include "patienceframe.h"

#include <csignal>

namespace {

// What a shutdown or a logout, a lost terminal and Ctrl+C send.
const int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

PatienceFrame* FindFrame()
{
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
        if (PatienceFrame* frame = dynamic_cast<PatienceFrame*>(node->GetData()))
            return frame;
    }
    return nullptr;
}

// The library calls this from whichever event loop stands, a modal one too, not in the signal's
// context. The scores are kept as at a confirmed close; the boxes and loops that stand then go
// with the process, which ends by the signal so that a shell waiting for it learns why.
void EndBySignal(int signal)
{
    if (PatienceFrame* frame = FindFrame())
        frame->SaveAsClosed();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A signal ignored at start (under nohup, say) stays ignored.
bool IgnoredAtStart(int signal)
{
    struct sigaction current;
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

PatienceApp::~PatienceApp() = default;

bool PatienceApp::OnInit()
{
    for (int signal : ENDING_SIGNALS) {
        if (!IgnoredAtStart(signal))
            SetSignalHandler(signal, EndBySignal);
    }
    PatienceFrame* frame = new PatienceFrame(nullptr, "Quarrendale", -1, -1, 668, 510);
    frame->Show(true);
    return true;
}

wxAppConsole* CreateCardApp()
{
    return new PatienceApp;
}
