// The poem viewer's tests run inside a plain application object; a failed library check fails the test.
#include "wxtest.h"

#include <gtest/gtest.h>

static void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "library check failed in " << func << ": " << cond << " " << msg;
}

wxApp* CreateTestApp()
{
    wxSetAssertHandler(FailOnAssert);
    return new wxApp;
}
