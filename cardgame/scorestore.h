// Players' games played, games won and total score, kept in the score file.
#pragma once

#include <wx/string.h>

class wxArrayString;
class wxFileConfig;

class ScoreStore {
public:
    explicit ScoreStore(const wxString& appName);
    virtual ~ScoreStore(); // writes the score file

    void GetPlayerNames(wxArrayString& names);
    wxString GetLastPlayer();
    void ReadScore(const wxString& name, int* wins, int* games, int* score);
    void WriteScore(const wxString& name, int wins, int games, int score);
    int ComputeCheck(const wxString& name, int games, int wins, int score);

private:
    // Makes the player's own group below "/Players" the current path; returns its stored name.
    wxString SetPlayerPath(const wxString& name);
    wxString FilePath() const;
    bool WriteFile(const wxString& path);

    wxString m_appName;
    wxFileConfig* m_config;
    // A file that was there but could not be read is never written over: its scores may be good.
    bool m_fileUnread;
    bool m_changed = false;
};
