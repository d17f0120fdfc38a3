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

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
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

// What stands at the end of the score file's links decides how it is written.
enum class Node { NOTHING, PLAIN_FILE, CHARACTER_DEVICE, OTHER };

Node NodeAt(const wxString& target)
{
    struct stat status;
    // Whether a file can be made there is for the temporary file beside it to find out.
    if (lstat(target.fn_str(), &status) != 0)
        return Node::NOTHING;
    if (S_ISREG(status.st_mode))
        return Node::PLAIN_FILE;
    if (S_ISCHR(status.st_mode))
        return Node::CHARACTER_DEVICE;
    return Node::OTHER;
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

// Opens the node at path when it is of the kind (S_IFREG, S_IFCHR) looked for. The open never
// waits, so that a named pipe put there since the kind was looked at cannot hold anything up.
bool OpenNode(const wxString& path, int flags, mode_t kind, wxFile* file)
{
    const int descriptor = open(path.fn_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    file->Attach(descriptor);
    struct stat status;
    return fstat(descriptor, &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

// The file's bytes; false when a file stands there that could not be read.
bool ReadBytes(const wxString& path, std::string* bytes)
{
    if (!wxFileName::FileExists(path))
        return true;
    wxLogNull quiet;
    wxFile file;
    if (!OpenNode(path, O_RDONLY, S_IFREG, &file))
        return false;
    char buffer[4096];
    ssize_t count;
    while ((count = file.Read(buffer, sizeof buffer)) > 0)
        bytes->append(buffer, size_t(count));
    return count == 0;
}

// The whole file or nothing: a new file beside the target takes its place once it is complete,
// with the target's permissions.
bool ReplaceFile(const wxString& target, const std::string& text)
{
    wxLogNull quiet;
    wxTempFileOutputStream file(target);
    return file.WriteAll(text.data(), text.size()) && file.Commit();
}

// A device, such as the null device someone linked the file to in order to keep no scores, takes
// the bytes itself: a file renamed over it would remove it.
bool WriteInPlace(const wxString& target, const std::string& text)
{
    wxLogNull quiet;
    wxFile file;
    if (!OpenNode(target, O_WRONLY, S_IFCHR, &file))
        return false;
    return file.Write(text.data(), text.size()) == text.size() && file.Close();
}

// The library would read a file with one byte that is not UTF-8 as Latin-1 throughout, and stop
// at damaged lines with assertions and log boxes: it gets the text cleaned line by line.
std::unique_ptr<wxFileConfig> ConfigOf(const std::string& bytes)
{
    const std::string text = ScoreFileText(bytes).utf8_string();
    wxMemoryInputStream stream(text.data(), text.size());
    auto config = std::make_unique<wxFileConfig>(stream, wxConvUTF8);
    // A name such as "$HOME" must come back as typed, not as the value of a variable.
    config->SetExpandEnvVars(false);
    return config;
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

int CheckOf(const wxString& name, int games, int wins, int score)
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

// Makes the player's own group below "/Players" the current path; returns its stored name.
wxString SetPlayerPath(wxFileConfig& config, const wxString& name)
{
    // The configuration finds a group whatever its letter case, so a name that matches a stored
    // player up to case must use that player's own group name, or its check would fail.
    wxString group = GroupNameOf(name);
    config.SetPath(PLAYERS_PATH);
    wxString stored;
    long index;
    for (bool found = config.GetFirstGroup(stored, index); found; found = config.GetNextGroup(stored, index)) {
        if (stored.CmpNoCase(group) == 0) {
            group = stored;
            break;
        }
    }
    config.SetPath(group);
    return group;
}

struct Numbers {
    int wins;
    int games;
    int score;
};

enum class RecordState { ABSENT, INTACT, EDITED };

// The player's record as the file holds it; anything but an intact record leaves the numbers zero.
RecordState ReadRecord(wxFileConfig& config, const wxString& name, Numbers* numbers)
{
    *numbers = {0, 0, 0};
    const wxString group = SetPlayerPath(config, name);
    int storedScore = 0, storedGames = 0, storedWins = 0, storedCheck = 0;
    const std::pair<const char*, int*> values[] = {
        {SCORE_KEY, &storedScore}, {GAMES_KEY, &storedGames}, {WINS_KEY, &storedWins}, {CHECK_KEY, &storedCheck}};
    // A value that is not a whole number was edited by hand, whichever keys are missing besides.
    bool absent = false, edited = false;
    for (const auto& [key, value] : values) {
        const Stored stored = ReadNumber(config, key, value);
        absent = absent || stored == Stored::ABSENT;
        edited = edited || stored == Stored::NOT_A_NUMBER;
    }
    if (edited)
        return RecordState::EDITED;
    if (absent)
        return RecordState::ABSENT;
    if (CheckOf(NameOfGroup(group), storedGames, storedWins, storedScore) != storedCheck)
        return RecordState::EDITED;
    *numbers = {storedWins, storedGames, storedScore};
    return RecordState::INTACT;
}

void WriteRecord(wxFileConfig& config, const wxString& name, const Numbers& numbers)
{
    config.SetPath(GENERAL_PATH);
    config.Write(LAST_PLAYER_KEY, name);

    const wxString group = SetPlayerPath(config, name);
    config.Write(SCORE_KEY, long(numbers.score));
    config.Write(GAMES_KEY, long(numbers.games));
    config.Write(WINS_KEY, long(numbers.wins));
    config.Write(CHECK_KEY, long(CheckOf(NameOfGroup(group), numbers.games, numbers.wins, numbers.score)));
}

// What the file holds now plus what the session added to what it found. It wraps as the session's
// own counting would, so that where the file did not change the session's own value comes out.
int Added(int now, int found, int last)
{
    return int(unsigned(now) + unsigned(last) - unsigned(found));
}

} // namespace

struct ScoreStore::Played {
    // The name as the session first used it, which finds the player's group in any copy of the
    // file; the group tells players apart within the session.
    wxString name;
    wxString group;
    Numbers found;
    Numbers last;
};

ScoreStore::ScoreStore(const wxString& appName)
    : m_appName(appName)
{
    std::string bytes;
    m_fileUnread = !ReadBytes(FilePath(), &bytes);
    m_config = ConfigOf(bytes).release();
}

ScoreStore::~ScoreStore()
{
    const wxString path = FilePath();
    const bool written = m_played.empty() || WriteFile(path);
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
    if (m_fileUnread || !LinkTarget(path, &target))
        return false;
    // A folder, a named pipe, a socket or a block device is neither written nor replaced.
    const Node node = NodeAt(target);
    if (node == Node::OTHER)
        return false;
    std::string bytes;
    if (!ReadBytes(target, &bytes))
        return false;
    const std::unique_ptr<wxFileConfig> config = ConfigOf(bytes);
    AddSessionTo(*config);
    wxMemoryOutputStream saved;
    if (!config->Save(saved, wxConvUTF8))
        return false;
    std::string text(saved.GetLength(), '\0');
    saved.CopyTo(text.data(), text.size());
    return node == Node::CHARACTER_DEVICE ? WriteInPlace(target, text) : ReplaceFile(target, text);
}

void ScoreStore::AddSessionTo(wxFileConfig& config)
{
    // In the order the session first wrote them, so that players new to the file come in the
    // order a single copy would have written them.
    for (const Played& played : m_played) {
        Numbers now;
        Numbers numbers = played.last;
        if (ReadRecord(config, played.name, &now) == RecordState::INTACT) {
            numbers = {Added(now.wins, played.found.wins, played.last.wins),
                       Added(now.games, played.found.games, played.last.games),
                       Added(now.score, played.found.score, played.last.score)};
        }
        WriteRecord(config, played.name, numbers);
    }
    config.SetPath(GENERAL_PATH);
    config.Write(LAST_PLAYER_KEY, GetLastPlayer());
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

    Numbers stored;
    const RecordState record = ReadRecord(*m_config, name, &stored);
    if (record == RecordState::EDITED)
        PatienceMessageBox("Score file corrupted", "Warning", wxOK | wxICON_EXCLAMATION);
    *wins = stored.wins;
    *games = stored.games;
    *score = stored.score;
    WriteScore(name, *wins, *games, *score);
}

void ScoreStore::WriteScore(const wxString& name, int wins, int games, int score)
{
    if (name.empty())
        return;

    const Numbers numbers{wins, games, score};
    const wxString group = SetPlayerPath(*m_config, name);
    auto played = m_played.begin();
    while (played != m_played.end() && played->group != group)
        ++played;
    if (played == m_played.end()) {
        Numbers found;
        ReadRecord(*m_config, name, &found);
        played = m_played.insert(m_played.end(), {name, group, found, numbers});
    }
    played->last = numbers;
    WriteRecord(*m_config, name, numbers);
}

int ScoreStore::ComputeCheck(const wxString& name, int games, int wins, int score)
{
    return CheckOf(name, games, wins, score);
}
