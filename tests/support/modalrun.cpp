// Runs a dialog modally and answers it when its loop has gone idle.
#include "modalrun.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <dlfcn.h>
#include <memory>

namespace {

struct ModalRun {
    wxWeakRef<wxDialog> dialog;
    std::function<void()> whileShown;
    std::function<void(wxDialog&)> answer;
    bool painted = false;
    bool acted = false;
    bool over = false;
};

} // namespace

// The toolkit's main loop runs its own queued work at a higher priority than this, and the
// library's idle time may come back before that work without returning to the loop. A callback of
// the lowest priority runs only once nothing else is left.
void WhenTheLoopIsIdle(std::function<void()> then)
{
    using SourceFunction = int (*)(void*);
    using IdleAdd = unsigned (*)(int, SourceFunction, void*, void (*)(void*));
    static const IdleAdd idleAdd = reinterpret_cast<IdleAdd>(dlsym(RTLD_DEFAULT, "g_idle_add_full"));
    const int lowestPriority = 300;
    if (!idleAdd) {
        ADD_FAILURE() << "the toolkit's main loop offers no idle callback";
        return;
    }
    auto once = [](void* data) -> int {
        std::unique_ptr<std::function<void()>> held(static_cast<std::function<void()>*>(data));
        (*held)();
        return 0;
    };
    idleAdd(lowestPriority, once, new std::function<void()>(std::move(then)), nullptr);
}

void RunModally(wxDialog& dialog, std::function<void()> whileShown, std::function<void(wxDialog&)> answer)
{
    // Shared with the handlers, which stay bound to a dialog that may outlive this call.
    auto run = std::make_shared<ModalRun>();
    run->dialog = &dialog;
    run->whileShown = std::move(whileShown);
    run->answer = std::move(answer);
    dialog.Bind(wxEVT_PAINT, [run](wxPaintEvent& event) {
        run->painted = true;
        event.Skip();
    });
    dialog.Bind(wxEVT_IDLE, [run](wxIdleEvent& event) {
        event.Skip();
        if (run->acted || run->over || !run->painted)
            return;
        run->acted = true;
        if (run->whileShown) {
            std::function<void()> now = std::move(run->whileShown);
            run->whileShown = nullptr;
            now();
        }
        WhenTheLoopIsIdle([run] {
            if (run->over || !run->dialog)
                return;
            run->over = true;
            run->answer(*run->dialog);
        });
    });
    dialog.ShowModal();
    run->over = true;
}
