// Score files for tests: each test gets its own file in the private test HOME.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <ostream>
#include <string>

class ScoreStore;

// A score-file name no other test in this run uses; the file does not exist yet.
wxString FreshScoreFileName();

// The full path of a score file of that name in the home directory.
wxString ScoreFilePath(const wxString& appName);

void WriteScoreFile(const wxString& appName, const wxString& text);

// The file's text, or an empty string when it does not exist.
wxString ReadScoreFile(const wxString& appName);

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
