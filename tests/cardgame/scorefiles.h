// Score files for tests: each test gets its own file in the private test HOME.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <ostream>
#include <string>
#include <vector>

class ScoreStore;
class wxLog;

// A score-file name no other test in this run uses; the file does not exist yet.
wxString FreshScoreFileName();

// The full path of a score file of that name in the home directory.
wxString ScoreFilePath(const wxString& appName);

void WriteScoreFile(const wxString& appName, const wxString& text);

// The file's text, or an empty string when it does not exist.
wxString ReadScoreFile(const wxString& appName);

// The file's bytes as they are, for files that need not be UTF-8.
void WriteFileBytes(const wxString& path, const std::string& bytes);
void WriteScoreFileBytes(const wxString& appName, const std::string& bytes);
std::string ReadScoreFileBytes(const wxString& appName);

// The lines of one group of the file, the group's own line excluded.
wxString GroupLines(const wxString& fileText, const wxString& groupLine);

// The names of everything in a folder, its subfolders' contents excluded, in sorted order.
wxArrayString FolderEntries(const wxString& folder);

// Points HOME at another folder while it lives, so that stores opened meanwhile use that folder.
class ScopedHome {
public:
    explicit ScopedHome(const wxString& folder);
    ~ScopedHome();

    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    wxString m_previous;
};

// One player's record as the store hands it out.
struct Record {
    int wins;
    int games;
    int score;
};

bool operator==(const Record& a, const Record& b);
std::ostream& operator<<(std::ostream& out, const Record& record);

// ReadScore, with outputs that show whether it set them.
Record Read(ScoreStore& store, const wxString& name);

// A record's lines as the store writes them, with a check value the store accepts.
std::string RecordLines(const wxString& name, Record record);

// Records what the library would have shown on its own while it lives: failed assertions, and log
// messages, which the running program shows in a box titled "<App> Error" or "<App> Warning".
class LibraryAlerts {
public:
    LibraryAlerts();
    ~LibraryAlerts();

    LibraryAlerts(const LibraryAlerts&) = delete;
    LibraryAlerts& operator=(const LibraryAlerts&) = delete;

    // What was recorded, once the event loop has run as it would before a box appears.
    std::vector<std::string> Recorded() const;

private:
    wxLog* m_previousTarget;
};
