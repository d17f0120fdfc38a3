// The start-up benchmark builds: report the moment of the first paint and the peak memory, then stop.
#include "benchclock.h"
#include "firstpaint.h"

#include <wx/app.h>
#include <wx/window.h>

#include <cstdio>
#include <unistd.h>

void AfterFirstPaint(wxWindow* painted)
{
    std::int64_t now = MonotonicNanoseconds();
    long peak = PeakResidentKiB();
    wxSize size = wxGetTopLevelParent(painted)->GetSize();
    std::printf("FIRSTPAINT %lld %ld %d %d\n", static_cast<long long>(now), peak, size.x, size.y);
    std::fflush(stdout);
    // Nothing after the first paint is measured; skipping the shut-down also keeps every file as it was.
    _exit(0);
}
