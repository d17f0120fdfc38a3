// Players' games played, games won and total score, kept in the score file.
#pragma once

#include <wx/string.h>

#include <vector>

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
    struct Played;

    wxString FilePath() const;
    bool WriteFile(const wxString& path);
    // Another copy of the game may have written the file since this one read it: its records stay,
    // and this session's games go on top of them.
    void AddSessionTo(wxFileConfig& config);

    wxString m_appName;
    wxFileConfig* m_config;
    // A file that was there but could not be read is never written over: its scores may be good.
    bool m_fileUnread;
    // The players this session wrote, in the order it first wrote them.
    std::vector<Played> m_played;
};
