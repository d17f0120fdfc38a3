// Shared set-up of the fuzz targets.
#include "fuzzsupport.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Path of the private directory, set once by StartLibrary and empty before that; RemoveDir,
// PrivateDir and ClearPrivateDir all act on it.
std::string TheDir;

// An assertion is passed over when its file name ends with file and its condition text matches
// exactly; the line and message play no part in the match.
struct KnownAssert {
    std::string file;
    std::string condition;
};
std::vector<KnownAssert> Tolerated;

// Runs at exit. Errors are ignored so that a directory that is already partly gone cannot turn a
// normal exit into a failure.
void RemoveDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(TheDir, ignored);
}

// Installed only for targets with a display, so that wxEntryStart builds a full GUI application
// instead of a console one.
wxAppConsole* MakeGuiApp()
{
    return new wxApp;
}

// A library assertion reached from outside input is a fault of ours as much as a crash is.
void AbortOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                   const wxString& message)
{
    // Matching the end of the path means the directory the library was built in does not matter.
    for (const KnownAssert& known : Tolerated) {
        if (file.EndsWith(known.file) && condition == known.condition)
            return;
    }
    std::fprintf(stderr, "wx assertion failed at %s:%d in %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
                 line, static_cast<const char*>(function.utf8_str()), static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(message.utf8_str()));
    // Aborting rather than returning makes the fuzzer keep the input, just as a crash would.
    std::abort();
}

} // namespace

void StartLibrary(bool withDisplay)
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, which is why the writable pattern.data() is
    // passed. An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        Fail("cannot make a private directory");
    TheDir = pattern;
    // Registered only once the directory exists, so RemoveDir never runs on an empty path.
    std::atexit(RemoveDir);
    setenv("HOME", TheDir.c_str(), 1);

    // Set before wxEntryStart, so assertions raised while the library starts also abort.
    wxSetAssertHandler(AbortOnAssert);
    if (withDisplay)
        wxApp::SetInitializerFunction(MakeGuiApp);
    // These are static so they outlive this call, since the library may keep argc and argv.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv))
        Fail("the library did not start");
    // Warnings about damaged files are expected here and would only flood the output.
    wxLog::EnableLogging(false);
}

void TolerateAssert(const std::string& file, const std::string& condition)
{
    Tolerated.push_back({file, condition});
}

const std::string& PrivateDir()
{
    return TheDir;
}

void ClearPrivateDir()
{
    // Only the entries are removed and the directory itself stays, so TheDir and HOME remain
    // valid. This must not run before StartLibrary, since the directory must exist.
    for (const auto& entry : std::filesystem::directory_iterator(TheDir))
        std::filesystem::remove_all(entry.path());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Truncating ensures a shorter input fully replaces a longer file left by an earlier input.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // A failure to open the file and a failure to write it both leave the stream failed, so this
    // one check covers both.
    if (!file)
        Fail("cannot write " + path);
}

void Fail(const std::string& reason)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", reason.c_str());
    std::abort();
}

std::vector<std::string> SplitAtNul(const uint8_t* data, size_t size)
{
    // Starting with one empty piece means empty input yields one empty piece and n NUL bytes yield
    // n+1 pieces. For example, "a\0\0b" gives "a", "" and "b".
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += char(data[i]);
    }
    return pieces;
}
