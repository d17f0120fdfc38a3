// The score file: one check-guarded record per player, written when the store goes away.
#include "scorestore.h"

#include "filenames.h"
#include "messagebox.h"
#include "scorefiletext.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace {

const char* const GENERAL_PATH = "/General";
const char* const PLAYERS_PATH = "/Players";
const char* const LAST_PLAYER_KEY = "LastPlayer";
const char* const SCORE_KEY = "Score";
const char* const GAMES_KEY = "Games";
const char* const WINS_KEY = "Wins";
const char* const CHECK_KEY = "Check";

// Changing any of these makes every record already written read as corrupted once.
const std::int32_t CHECK_START = 0x1D3A5;
const int CHECK_LEFT_SHIFT = 4;
const int CHECK_RIGHT_SHIFT = 17;
const std::int32_t CHECK_MASK = 0x07FFFFFF;

// As many links as the system follows in a path.
const int MAX_LINK_HOPS = 40;

// The configuration reads '/' as a separator and "." or ".." as relative steps, so such names
// are stored with these sequences instead. It also writes a line break inside a group name as it
// is, which would end the group line and spill the rest into the group above. '@' escapes itself
// so that no two names collide.
const wxUniChar ESCAPE = '@';
struct Escape {
    wxUniChar character;
    const char* sequence;
};
const Escape ESCAPES[] = {{'@', "@40"}, {'/', "@2F"}, {'.', "@2E"}, {'\n', "@0A"}, {'\r', "@0D"}};
const size_t ESCAPE_LENGTH = 3;

wxString EscapeSequence(wxUniChar character)
{
    for (const Escape& escape : ESCAPES) {
        if (escape.character == character)
            return escape.sequence;
    }
    return wxString(character);
}

wxString GroupNameOf(const wxString& name)
{
    const bool relativeStep = name == "." || name == "..";
    wxString group;
    for (wxUniChar character : name) {
        const bool escaped = character == '/' || character == ESCAPE || character == '\n' || character == '\r'
            || (relativeStep && character == '.');
        group += escaped ? EscapeSequence(character) : wxString(character);
    }
    return group;
}

wxString NameOfGroup(const wxString& group)
{
    wxString name;
    size_t position = 0;
    while (position < group.length()) {
        const Escape* found = nullptr;
        for (const Escape& escape : ESCAPES) {
            if (group.compare(position, ESCAPE_LENGTH, escape.sequence) == 0) {
                found = &escape;
                break;
            }
        }
        if (found) {
            name += found->character;
            position += ESCAPE_LENGTH;
        } else {
            name += group[position++];
        }
    }
    return name;
}

// The order in which players are listed: as typed, without regard to case; a case-sensitive
// comparison settles ties so that the order never depends on the file's.
int CompareNames(const wxString& first, const wxString& second)
{
    const int folded = first.CmpNoCase(second);
    return folded != 0 ? folded : first.Cmp(second);
}

// The temporary file is written beside the target and renamed over it; over a folder the rename
// fails and leaves that file behind.
bool FolderInThePlace(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_DIR | wxFILE_EXISTS_NO_FOLLOW);
}

// Where the file really lives: at the end of the links in its place, so that a rename over it
// leaves them links. False for links that never end, through which nothing can be written.
bool LinkTarget(const wxString& path, wxString* target)
{
    namespace fs = std::filesystem;
    const wxCharBuffer bytes = path.fn_str();
    if (!bytes.data())
        return false;
    fs::path name(bytes.data());
    std::error_code error;
    for (int hop = 0; fs::is_symlink(name, error); ++hop) {
        if (hop == MAX_LINK_HOPS)
            return false;
        const fs::path text = fs::read_symlink(name, error);
        if (error)
            return false;
        name = text.is_absolute() ? text : name.parent_path() / text;
    }
    *target = wxString(name.c_str(), *wxConvFileName);
    return true;
}

// The file's bytes; false when a file stands there that could not be read.
bool ReadBytes(const wxString& path, std::string* bytes)
{
    if (!wxFileName::FileExists(path))
        return true;
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path))
        return false;
    char buffer[4096];
    ssize_t count;
    while ((count = file.Read(buffer, sizeof buffer)) > 0)
        bytes->append(buffer, size_t(count));
    return count == 0;
}

enum class Stored { ABSENT, NUMBER, NOT_A_NUMBER };

// A value of a record must be a whole number that fits the int it is kept in; trailing blanks
// are allowed, as they always were.
Stored ReadNumber(wxFileConfig& config, const char* key, int* number)
{
    wxString text;
    if (!config.Read(key, &text))
        return Stored::ABSENT;
    long value;
    if (!text.Trim().ToLong(&value) || value < INT_MIN || value > INT_MAX)
        return Stored::NOT_A_NUMBER;
    *number = int(value);
    return Stored::NUMBER;
}

std::int32_t TakeIn(std::int32_t value, std::int32_t item)
{
    value = (value << CHECK_LEFT_SHIFT) ^ item;
    // Spelled out so that the sign bit is copied in whatever the compiler does with >> on negatives.
    const std::int32_t high = value < 0 ? ~(~value >> CHECK_RIGHT_SHIFT) : value >> CHECK_RIGHT_SHIFT;
    return (value ^ high) & CHECK_MASK;
}

} // namespace

ScoreStore::ScoreStore(const wxString& appName)
    : m_appName(appName)
{
    // The library would read a file with one byte that is not UTF-8 as Latin-1 throughout, and
    // stop at damaged lines with assertions and log boxes: it gets the text cleaned line by line.
    std::string bytes;
    m_fileUnread = !ReadBytes(FilePath(), &bytes);
    const std::string text = ScoreFileText(bytes).utf8_string();
    wxMemoryInputStream stream(text.data(), text.size());
    m_config = new wxFileConfig(stream, wxConvUTF8);
    // A name such as "$HOME" must come back as typed, not as the value of a variable.
    m_config->SetExpandEnvVars(false);
}

ScoreStore::~ScoreStore()
{
    const wxString path = FilePath();
    const bool written = !m_changed || WriteFile(path);
    delete m_config;
    if (written)
        return;
    PatienceMessageBox("The score file could not be written:\n" + path + "\nThe scores of this session are lost.",
                       "Warning", wxOK | wxICON_EXCLAMATION);
}

wxString ScoreStore::FilePath() const
{
    return HomeFolder() + wxFILE_SEP_PATH + m_appName;
}

bool ScoreStore::WriteFile(const wxString& path)
{
    // Nothing was read from what stands there, so whatever the store holds is lost.
    wxString target;
    if (m_fileUnread || !LinkTarget(path, &target) || FolderInThePlace(target))
        return false;
    wxLogNull quiet;
    wxTempFileOutputStream file(target);
    return m_config->Save(file, wxConvUTF8) && file.Commit();
}

void ScoreStore::GetPlayerNames(wxArrayString& names)
{
    m_config->SetPath(PLAYERS_PATH);
    if (m_config->GetNumberOfGroups(false) == 0)
        return;
    // The configuration keeps its groups in the order of their escaped names.
    wxArrayString found;
    wxString group;
    long index;
    for (bool more = m_config->GetFirstGroup(group, index); more; more = m_config->GetNextGroup(group, index))
        found.Add(NameOfGroup(group));
    found.Sort(CompareNames);
    for (const wxString& name : found)
        names.Add(name);
}

wxString ScoreStore::GetLastPlayer()
{
    m_config->SetPath(GENERAL_PATH);
    wxString name;
    m_config->Read(LAST_PLAYER_KEY, &name);
    return name;
}

void ScoreStore::ReadScore(const wxString& name, int* wins, int* games, int* score)
{
    *wins = 0;
    *games = 0;
    *score = 0;
    if (name.empty())
        return;

    const wxString group = SetPlayerPath(name);
    int storedScore = 0, storedGames = 0, storedWins = 0, storedCheck = 0;
    const std::pair<const char*, int*> values[] = {
        {SCORE_KEY, &storedScore}, {GAMES_KEY, &storedGames}, {WINS_KEY, &storedWins}, {CHECK_KEY, &storedCheck}};
    // A value that is not a whole number was edited by hand, whichever keys are missing besides.
    bool absent = false, edited = false;
    for (const auto& [key, value] : values) {
        const Stored stored = ReadNumber(*m_config, key, value);
        absent = absent || stored == Stored::ABSENT;
        edited = edited || stored == Stored::NOT_A_NUMBER;
    }
    if (!absent && !edited)
        edited = ComputeCheck(NameOfGroup(group), storedGames, storedWins, storedScore) != storedCheck;
    if (edited) {
        PatienceMessageBox("Score file corrupted", "Warning", wxOK | wxICON_EXCLAMATION);
    } else if (!absent) {
        *wins = storedWins;
        *games = storedGames;
        *score = storedScore;
    }
    WriteScore(name, *wins, *games, *score);
}

void ScoreStore::WriteScore(const wxString& name, int wins, int games, int score)
{
    if (name.empty())
        return;

    m_changed = true;
    m_config->SetPath(GENERAL_PATH);
    m_config->Write(LAST_PLAYER_KEY, name);

    const wxString group = SetPlayerPath(name);
    m_config->Write(SCORE_KEY, long(score));
    m_config->Write(GAMES_KEY, long(games));
    m_config->Write(WINS_KEY, long(wins));
    m_config->Write(CHECK_KEY, long(ComputeCheck(NameOfGroup(group), games, wins, score)));
}

int ScoreStore::ComputeCheck(const wxString& name, int games, int wins, int score)
{
    std::int32_t value = CHECK_START;
    const wxScopedCharBuffer bytes = name.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i)
        value = TakeIn(value, static_cast<signed char>(bytes[i]));
    value = TakeIn(value, games);
    value = TakeIn(value, wins);
    value = TakeIn(value, score);
    return value;
}

wxString ScoreStore::SetPlayerPath(const wxString& name)
{
    // The configuration finds a group whatever its letter case, so a name that matches a stored
    // player up to case must use that player's own group name, or its check would fail.
    wxString group = GroupNameOf(name);
    m_config->SetPath(PLAYERS_PATH);
    wxString stored;
    long index;
    for (bool found = m_config->GetFirstGroup(stored, index); found; found = m_config->GetNextGroup(stored, index)) {
        if (stored.CmpNoCase(group) == 0) {
            group = stored;
            break;
        }
    }
    m_config->SetPath(group);
    return group;
}
