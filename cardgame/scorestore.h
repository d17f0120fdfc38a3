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

    wxFileConfig* m_config;
    wxString m_appName;
};
