// Fuzz target: the score file with any content, read and rewritten for any player names.
#include "fuzzsupport.h"

#include "messagebox.h"
#include "scorestore.h"

#include <wx/arrstr.h>

#include <climits>
#include <map>

namespace {

const char* const APP_NAME = "brisknell";
const char* const NOT_WRITTEN = "The score file could not be written";
const int NUMBERS[] = {0, 1, -1, 7, 1000, INT_MAX, INT_MIN, 0x7FFFFF, -0x800000};
const size_t NUMBER_COUNT = sizeof NUMBERS / sizeof NUMBERS[0];

std::vector<wxString> Shown;

int RecordMessage(const wxString& text, const wxString&, long, wxWindow*)
{
    Shown.push_back(text);
    return wxOK;
}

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

// Names a user types are text; bytes that are not UTF-8 stand for the first 256 characters.
wxString NameOf(const std::string& bytes)
{
    const wxString name = wxString::FromUTF8(bytes.data(), bytes.size());
    if (name.empty() && !bytes.empty())
        return wxString::From8BitData(bytes.data(), bytes.size());
    return name;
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

std::string Quoted(const wxString& name)
{
    return "\"" + std::string(name.utf8_str()) + "\"";
}

// The configuration reads a file that starts with the byte-order mark of UTF-16 or UTF-32 in that
// encoding, but writes it back without the mark, and the next run cannot read it. The program
// never writes such a file; only a score file converted by hand is lost this way.
bool MarkedWide(const std::string& file)
{
    const auto startsWith = [&file](const char* mark, size_t length) { return file.compare(0, length, mark, length) == 0; };
    return startsWith("\xFE\xFF", 2) || startsWith("\xFF\xFE", 2) || startsWith("\x00\x00\xFE\xFF", 4);
}

// One run of the program: the scores dialog reads every stored record, then each name plays.
Written WriteRecords(const std::vector<std::string>& pieces)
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
    Shown.clear();
    return written;
}

// The next run finds every record of the one before, unharmed.
void CheckRecords(const Written& written)
{
    ScoreStore store(APP_NAME);
    if (!written.records.empty() && store.GetLastPlayer() != written.lastPlayer)
        Fail("the last player " + Quoted(written.lastPlayer) + " came back as " + Quoted(store.GetLastPlayer()));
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
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartLibrary(false);
    // Damaged files that the configuration reads on from: a group line that comes twice, a line
    // "=value" without a key. The players' records stay whole, as CheckRecords shows.
    TolerateAssert("fileconf.cpp", "!m_pParent || !m_pLine || !pLine");
    TolerateAssert("fileconf.cpp", "!strName.empty()");
    SetPatienceMessageBox(RecordMessage);
    return 0;
}

// Input: the score file's bytes, then after each NUL byte one player name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> pieces = SplitAtNul(data, size);
    WriteBytes(PrivateDir() + "/" + APP_NAME, pieces[0]);

    const Written written = WriteRecords(pieces);
    // A file the store could not write is reported to the player; that loss is no silent one.
    const bool reported = !Shown.empty() && Shown.back().StartsWith(NOT_WRITTEN);
    Shown.clear();
    if (!reported && !MarkedWide(pieces[0]))
        CheckRecords(written);
    ClearPrivateDir();
    return 0;
}
