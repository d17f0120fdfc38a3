// Score files for tests, in the private test HOME.
#include "scorefiles.h"

#include "scorestore.h"
#include "wxtest.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <iterator>

// Helpers for tests that work with score files in the home folder, compare player records, and
// catch what the wx library would report on its own. Every score-file path is built from
// wxGetHomeDir() when it is called, so it follows whatever HOME a ScopedHome has set at that
// moment. Read starts each field at -1, so a test can tell which outputs ReadScore actually set.
// LibraryAlerts installs a recording log target and assert handler that both feed one shared list,
// and puts the previous ones back when it is destroyed. Recorded pumps events and flushes the log
// first, so messages that were still pending reach the list.
wxString FreshScoreFileName()
{
    // The counter lives for the whole process, so names run "scores-1", "scores-2" and so on, and
    // no two calls in a run return the same name.
    static int counter = 0;
    wxString name = wxString::Format("scores-%d", ++counter);
    // A file left by an earlier run under the same name is removed, so the name always starts
    // without a file.
    if (wxFileExists(ScoreFilePath(name)))
        wxRemoveFile(ScoreFilePath(name));
    return name;
}

wxString ScoreFilePath(const wxString& appName)
{
    return wxGetHomeDir() + "/" + appName;
}

void WriteScoreFile(const wxString& appName, const wxString& text)
{
    wxFFile file(ScoreFilePath(appName), "w");
    file.Write(text, wxConvUTF8);
}

wxString ReadScoreFile(const wxString& appName)
{
    wxString text;
    // A missing file yields empty text without trying to open it.
    if (!wxFileExists(ScoreFilePath(appName)))
        return text;
    wxFFile file(ScoreFilePath(appName), "r");
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

void WriteFileBytes(const wxString& path, const std::string& bytes)
{
    // Binary mode with trunc writes the bytes unchanged and replaces whatever the file held
    // before.
    std::ofstream file(path.ToStdString(), std::ios::binary | std::ios::trunc);
    file << bytes;
}

void WriteScoreFileBytes(const wxString& appName, const std::string& bytes)
{
    WriteFileBytes(ScoreFilePath(appName), bytes);
}

std::string ReadScoreFileBytes(const wxString& appName)
{
    std::ifstream file(ScoreFilePath(appName).ToStdString(), std::ios::binary);
    // The istreambuf_iterator pair copies every byte, NULs and newlines included; a file that
    // could not be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

wxString GroupLines(const wxString& fileText, const wxString& groupLine)
{
    wxString lines;
    bool inGroup = false;
    wxStringTokenizer tokens(fileText, "\n");
    while (tokens.HasMoreTokens()) {
        const wxString line = tokens.GetNextToken();
        // Any line that starts with "[" begins a group, and only an exact match switches
        // collecting on. For groupLine "[Players/Ann]", the Score= through Check= lines are
        // gathered up to the next bracket line; lines before the first group are never taken.
        if (line.StartsWith("["))
            inGroup = line == groupLine;
        else if (inGroup)
            lines << line << "\n";
    }
    return lines;
}

wxArrayString FolderEntries(const wxString& folder)
{
    wxArrayString names;
    // directory_iterator lists only the folder's direct entries, without "." or "..".
    for (const auto& entry : std::filesystem::directory_iterator(folder.ToStdString()))
        names.Add(wxString(entry.path().filename().string()));
    // Sorting makes two listings comparable whatever order the file system returns them in.
    names.Sort();
    return names;
}

ScopedHome::ScopedHome(const wxString& folder)
    : m_previous(wxGetHomeDir())
{
    wxSetEnv("HOME", folder);
}

ScopedHome::~ScopedHome()
{
    wxSetEnv("HOME", m_previous);
}

bool operator==(const Record& a, const Record& b)
{
    return a.wins == b.wins && a.games == b.games && a.score == b.score;
}

std::ostream& operator<<(std::ostream& out, const Record& record)
{
    return out << "(" << record.wins << ", " << record.games << ", " << record.score << ")";
}

Record Read(ScoreStore& store, const wxString& name)
{
    // ReadScore leaves a field it does not set at -1.
    Record record{-1, -1, -1};
    store.ReadScore(name, &record.wins, &record.games, &record.score);
    return record;
}

std::string RecordLines(const wxString& name, Record record)
{
    ScoreStore checker(FreshScoreFileName());
    // ComputeCheck takes games before wins, which is the reverse of Record's field order.
    const int check = checker.ComputeCheck(name, record.games, record.wins, record.score);
    // The fields come out in the order Score, Games, Wins, Check.
    return "Score=" + std::to_string(record.score) + "\nGames=" + std::to_string(record.games) + "\nWins="
        + std::to_string(record.wins) + "\nCheck=" + std::to_string(check) + "\n";
}

namespace {

// The assert handler is a plain function and the log target is owned by wx, so both write into
// this one list at namespace scope.
std::vector<std::string> Alerts;
wxAssertHandler_t PreviousAssertHandler;

// Only the condition, file and line are kept; the function name and message are ignored.
void RecordAssert(const wxString& file, int line, const wxString&, const wxString& condition, const wxString&)
{
    Alerts.push_back(wxString::Format("assertion \"%s\" failed at %s:%d", condition, file, line).utf8_string());
}

// The levels for which the program's own log target opens a box.
class RecordingLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Message)
            Alerts.push_back(text.utf8_string());
    }
};

} // namespace

LibraryAlerts::LibraryAlerts()
    : m_previousTarget(wxLog::SetActiveTarget(new RecordingLog))
{
    // The list is cleared so that Recorded shows only what happened while this instance lives.
    Alerts.clear();
    PreviousAssertHandler = wxSetAssertHandler(RecordAssert);
}

LibraryAlerts::~LibraryAlerts()
{
    wxSetAssertHandler(PreviousAssertHandler);
    // SetActiveTarget hands back the RecordingLog that the constructor installed, and it is
    // deleted here.
    delete wxLog::SetActiveTarget(m_previousTarget);
}

std::vector<std::string> LibraryAlerts::Recorded() const
{
    PumpEvents();
    wxLog::FlushActive();
    return Alerts;
}
