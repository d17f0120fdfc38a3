// Fuzz target: the score file with any content, read and rewritten for any player names, and read
// again by the next run, also with each group's lines split over two lines for the group and saved
// in a wide encoding.
#include "fuzzsupport.h"

#include "messagebox.h"
#include "scorestore.h"

#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <wx/crt.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <map>

namespace {

const char* const APP_NAME = "brisknell";
const char* const CORRUPTED = "Score file corrupted";
const int NUMBERS[] = {0, 1, -1, 7, 1000, INT_MAX, INT_MIN, 0x7FFFFF, -0x800000};
const size_t NUMBER_COUNT = sizeof NUMBERS / sizeof NUMBERS[0];

std::vector<wxString> Shown;

int RecordMessage(const wxString& text, const wxString&, long, wxWindow*)
{
    Shown.push_back(text);
    return wxOK;
}

std::string Quoted(const wxString& name)
{
    return "\"" + std::string(name.utf8_str()) + "\"";
}

// In the program a logged message becomes a box of the library's own, titled "Brisknell Error" or
// "Brisknell Warning".
class FailingLog : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Message)
            Fail("the library logged " + Quoted(text));
    }
};

struct Record {
    int wins;
    int games;
    int score;
    bool operator==(const Record& other) const
    {
        return wins == other.wins && games == other.games && score == other.score;
    }
};

// Names equal up to letter case are one player: the last record written for any of them counts.
struct Written {
    std::map<wxString, std::pair<wxString, Record>> records;
    wxString lastPlayer;
};

// What a store holds when it goes away: the players it lists, in order, with their records.
struct Held {
    std::vector<std::pair<wxString, Record>> players;
    wxString lastPlayer;
};

// Names a user types are text, which holds no surrogates and nothing beyond U+10FFFF; bytes that
// are not UTF-8 stand for the first 256 characters.
wxString NameOf(const std::string& bytes)
{
    const wxString name = wxString::FromUTF8(bytes.data(), bytes.size());
    bool text = !name.empty();
    for (wxUniChar character : name)
        text = text && !(character >= 0xD800 && character <= 0xDFFF);
    if (text && name.utf8_string() == bytes)
        return name;
    return wxString::From8BitData(bytes.data(), bytes.size());
}

Record RecordFor(size_t i)
{
    return Record{NUMBERS[i % NUMBER_COUNT], NUMBERS[(i + 3) % NUMBER_COUNT], NUMBERS[(i * 5 + 6) % NUMBER_COUNT]};
}

Record Read(ScoreStore& store, const wxString& name)
{
    Record record{-2, -2, -2};
    store.ReadScore(name, &record.wins, &record.games, &record.score);
    return record;
}

// Every listed player read, as the scores dialog does.
Held ReadAll(ScoreStore& store)
{
    Held held;
    wxArrayString listed;
    store.GetPlayerNames(listed);
    for (const wxString& name : listed)
        held.players.push_back({name, Read(store, name)});
    held.lastPlayer = store.GetLastPlayer();
    return held;
}

// Any message but "Score file corrupted" is a fault here: the private folder can be written.
void CheckShown()
{
    for (const wxString& text : Shown) {
        if (text != CORRUPTED)
            Fail("the store showed " + Quoted(text));
    }
    Shown.clear();
}

// One run of the program: the scores dialog reads every stored record, then each name plays; at
// the end the scores dialog lists them all again.
Written WriteRecords(const std::vector<std::string>& pieces, Held* held)
{
    Written written;
    ScoreStore store(APP_NAME);
    wxArrayString listed;
    store.GetPlayerNames(listed);
    store.GetLastPlayer();
    for (const wxString& name : listed)
        Read(store, name);
    for (size_t i = 1; i < pieces.size(); ++i) {
        const wxString name = NameOf(pieces[i]);
        if (name.empty())
            continue;
        Read(store, name);
        const Record record = RecordFor(i);
        store.WriteScore(name, record.wins, record.games, record.score);
        Shown.clear();
        if (!(Read(store, name) == record) || !Shown.empty())
            Fail("the record just written for " + Quoted(name) + " does not read back");
        written.records[name.Lower()] = {name, record};
        written.lastPlayer = name;
    }
    CheckShown();
    *held = ReadAll(store);
    if (!Shown.empty())
        Fail("a record read once is corrupted when read again");
    // The table saves its player last, as it closes.
    if (!written.lastPlayer.empty()) {
        const Record record = written.records[written.lastPlayer.Lower()].second;
        store.WriteScore(written.lastPlayer, record.wins, record.games, record.score);
        held->lastPlayer = written.lastPlayer;
    }
    return written;
}

// The next run finds every record of the one before, unharmed, and exactly what that run held.
void CheckRecords(const Written& written, const Held& held)
{
    ScoreStore store(APP_NAME);
    if (store.GetLastPlayer() != held.lastPlayer)
        Fail("the last player " + Quoted(held.lastPlayer) + " came back as " + Quoted(store.GetLastPlayer()));
    wxArrayString listed;
    store.GetPlayerNames(listed);
    for (const auto& [key, entry] : written.records) {
        bool found = false;
        for (const wxString& name : listed)
            found = found || name.Lower() == key;
        if (!found)
            Fail("the player " + Quoted(entry.first) + " is missing from the list");
        if (!(Read(store, entry.first) == entry.second) || !Shown.empty())
            Fail("the record of " + Quoted(entry.first) + " did not survive the file");
    }
    const Held again = ReadAll(store);
    if (again.players.size() != held.players.size())
        Fail("the next run lists " + std::to_string(again.players.size()) + " players, not "
             + std::to_string(held.players.size()));
    for (size_t i = 0; i < held.players.size(); ++i) {
        if (again.players[i].first != held.players[i].first)
            Fail("the next run lists " + Quoted(again.players[i].first) + " for " + Quoted(held.players[i].first));
        if (!(again.players[i].second == held.players[i].second))
            Fail("the record of " + Quoted(held.players[i].first) + " changed on the way to the next run");
    }
    if (!Shown.empty())
        Fail("the next run shows " + Quoted(Shown.front()));
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The file with the later half of each group's lines moved under a second line for that group at
// the end, which the configuration reads into the same group. The store writes UTF-8.
UNTRACED std::string SplitGroups(const std::string& file)
{
    std::string kept, moved, groupLine;
    std::vector<wxString> lines;
    const auto flush = [&]() {
        const size_t half = lines.size() / 2;
        for (size_t i = 0; i < lines.size(); ++i)
            (i < half || groupLine.empty() ? kept : moved) += lines[i].utf8_string() + "\n";
        lines.clear();
    };
    for (const wxString& line : wxSplit(wxString::FromUTF8(file), '\n', '\0')) {
        size_t start = 0;
        while (start < line.length() && wxIsspace(line[start]))
            ++start;
        if (start == line.length() || line[start] != '[') {
            lines.push_back(line);
            continue;
        }
        flush();
        groupLine = line.utf8_string() + "\n";
        kept += groupLine;
        moved += groupLine;
    }
    flush();
    return kept + moved;
}

// A run on the file as given lists the same players with the same records, as the next run on the
// store's own file does.
void CheckSameRun(const std::string& how, const std::string& file, const Held& held)
{
    WriteBytes(PrivateDir() + "/" + APP_NAME, file);
    ScoreStore store(APP_NAME);
    if (store.GetLastPlayer() != held.lastPlayer)
        Fail(how + " the last player " + Quoted(held.lastPlayer) + " came back as " + Quoted(store.GetLastPlayer()));
    const Held again = ReadAll(store);
    if (again.players.size() != held.players.size())
        Fail(how + " the run lists " + std::to_string(again.players.size()) + " players, not "
             + std::to_string(held.players.size()));
    for (size_t i = 0; i < held.players.size(); ++i) {
        if (again.players[i].first != held.players[i].first || !(again.players[i].second == held.players[i].second))
            Fail(how + " the record of " + Quoted(held.players[i].first) + " is lost");
    }
    if (!Shown.empty())
        Fail(how + " the run shows " + Quoted(Shown.front()));
}

// The store's file saved again as an editor may: in UTF-16 or UTF-32, either byte order, with the
// byte-order mark. The encoding is the library's own, so it checks the store's reading of it.
UNTRACED std::string WideFile(const std::string& file)
{
    static const wxMBConvUTF16LE UTF16_LE;
    static const wxMBConvUTF16BE UTF16_BE;
    static const wxMBConvUTF32LE UTF32_LE;
    static const wxMBConvUTF32BE UTF32_BE;
    static const wxMBConv* const ENCODINGS[] = {&UTF16_LE, &UTF16_BE, &UTF32_LE, &UTF32_BE};
    const wxString text = wxString(wxUniChar(0xFEFF)) + wxString::FromUTF8(file.data(), file.size());
    size_t length = 0;
    const wxCharBuffer bytes = ENCODINGS[file.size() % 4]->cWC2MB(text.wc_str(), text.length(), &length);
    if (text.length() == 1 || length == wxCONV_FAILED)
        Fail("the store wrote a file that is not UTF-8");
    return std::string(bytes.data(), length);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartLibrary(false);
    wxLog::EnableLogging(true);
    delete wxLog::SetActiveTarget(new FailingLog);
    SetPatienceMessageBox(RecordMessage);
    return 0;
}

// Input: the score file's bytes, then after each NUL byte one player name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> pieces = SplitAtNul(data, size);
    WriteBytes(PrivateDir() + "/" + APP_NAME, pieces[0]);

    Held held;
    const Written written = WriteRecords(pieces, &held);
    CheckShown();
    const std::string file = FileBytes(PrivateDir() + "/" + APP_NAME);
    CheckRecords(written, held);
    // A run that listed no player wrote nothing: the file is still the input, which need not be text.
    if (!held.players.empty()) {
        CheckSameRun("with split groups", SplitGroups(file), held);
        CheckSameRun("in a wide encoding", WideFile(file), held);
    }
    ClearPrivateDir();
    return 0;
}
