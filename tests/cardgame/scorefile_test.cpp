// The score file as a user may leave it: bytes that are not UTF-8, damaged lines, hand-made groups.
#include "messagebox.h"
#include "messagerecorder.h"
#include "scorefiles.h"
#include "scorestore.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/strconv.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// A player name with bytes outside ASCII, held in UTF-8.
const std::string CAFE = "Caf\xC3\xA9";

struct Player {
    std::string utf8Name;
    Record record;
};

bool operator==(const Player& a, const Player& b)
{
    return a.utf8Name == b.utf8Name && a.record == b.record;
}

std::ostream& operator<<(std::ostream& out, const Player& player)
{
    return out << player.utf8Name << " " << player.record;
}

// What one run of the program shows of the file.
struct RunSeen {
    std::vector<Player> players;
    size_t messages;
    std::vector<std::string> alerts;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text. A replacement that contains the searched text,
    // such as "\n" to "\r\n", therefore ends: "a\nb" becomes "a\r\nb", and the next search starts
    // after the new "\n".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Whether the bytes are UTF-8 throughout: the library reads anything else as Latin-1.
bool IsUtf8(const std::string& bytes)
{
    // FromUTF8 gives an empty string for input that is not valid UTF-8. Empty input is tested
    // first because it too gives an empty string.
    return bytes.empty() || !wxString::FromUTF8(bytes.data(), bytes.size()).empty();
}

// A score file as a test writes it, the players the first run then lists, and how many messages
// that run shows.
struct FileCase {
    const char* what;
    std::string bytes;
    std::vector<Player> expected;
    size_t messages;
};

class ScoreFileTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    // A run as the program makes it: the player prompt lists the players, the player's record is
    // read, the scores dialog reads every record, and the player is saved when the table closes.
    RunSeen RunOver(const wxString& appName, const wxString& player)
    {
        // Messages and alerts are collected from this run alone. The store's scope closes before
        // they are counted, so anything reported when the store closes is included.
        MessageRecorder::Reset();
        RunSeen run;
        LibraryAlerts alerts;
        {
            ScoreStore store(appName);
            wxArrayString prompted;
            store.GetPlayerNames(prompted);
            store.GetLastPlayer();
            const Record record = Read(store, player);
            wxArrayString names;
            store.GetPlayerNames(names);
            for (const wxString& name : names)
                run.players.push_back({std::string(name.utf8_str()), Read(store, name)});
            // The player's own record is written back unchanged, as the table does on closing. A
            // record that failed its check is thus rewritten as zeros.
            store.WriteScore(player, record.wins, record.games, record.score);
        }
        run.messages = MessageRecorder::shown.size();
        for (const ShownMessage& message : MessageRecorder::shown)
            EXPECT_EQ(message.text, "Score file corrupted");
        run.alerts = alerts.Recorded();
        return run;
    }

    // The file as a case gives it, then two runs: the first as the case expects, the second finds
    // what the first left, without a message. Returns the file as the first run wrote it.
    std::string Check(const std::string& bytes, const wxString& player, const std::vector<Player>& expected,
                      size_t messages)
    {
        const wxString appName = FreshScoreFileName();
        WriteScoreFileBytes(appName, bytes);
        const RunSeen first = RunOver(appName, player);
        EXPECT_EQ(first.players, expected);
        EXPECT_EQ(first.messages, messages);
        EXPECT_EQ(first.alerts, std::vector<std::string>());
        const std::string written = ReadScoreFileBytes(appName);
        EXPECT_TRUE(IsUtf8(written));

        // The second run reads only what the first wrote. It must list the same players with no
        // message and no alert, which shows that the first run left no damage behind.
        const RunSeen second = RunOver(appName, player);
        EXPECT_EQ(second.players, first.players);
        EXPECT_EQ(second.messages, 0u);
        EXPECT_EQ(second.alerts, std::vector<std::string>());
        return written;
    }
};

TEST_F(ScoreFileTest, BytesThatAreNotUtf8SpoilNoOtherRecord)
{
    const std::string tester = "[Players/Tester]\n" + RecordLines("Tester", {1, 3, 20});
    const std::string file = "[General]\nLastPlayer=Tester\n[Players/" + CAFE + "]\n"
        + RecordLines(wxString::FromUTF8(CAFE), {2, 5, 60}) + tester;
    const Player cafe{CAFE, {2, 5, 60}};
    const Player intactTester{"Tester", {1, 3, 20}};
    const Player resetTester{"Tester", {0, 0, 0}};
    const FileCase cases[] = {
        {"a comment with a Latin-1 letter", file + "# note\xE9\n", {cafe, intactTester}, 0},
        {"a Latin-1 letter in another record's value", Replaced(file, "Wins=1", "Wins=1\xE9"), {cafe, resetTester}, 1},
        {"a Latin-1 letter in another player's group", Replaced(file, "[Players/Tester]", "[Players/Test\xE9r]"),
         {cafe, {"Test\xC3\xA9r", {0, 0, 0}}}, 1},
        {"a byte that never occurs in UTF-8", Replaced(file, "Games=3", "Games=\xFF" "3"), {cafe, resetTester}, 1},
        {"a NUL byte in a comment", file + std::string("# a\0b\n", 6), {cafe, intactTester}, 0},
        {"the byte-order mark of UTF-8", "\xEF\xBB\xBF" + file, {cafe, intactTester}, 0},
        {"lines ended by CR LF", Replaced(file, "\n", "\r\n"), {cafe, intactTester}, 0},
        {"a record of an earlier run that wrote Latin-1",
         file + "[Players/Jos\xE9]\n" + RecordLines(wxString::FromUTF8("Jos\xC3\xA9"), {4, 4, 80}),
         {cafe, {"Jos\xC3\xA9", {4, 4, 80}}, intactTester}, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Check(c.bytes, wxString::FromUTF8(CAFE), c.expected, c.messages);
    }
}

// The text as an editor saves it in a wide encoding: the byte-order mark, then the text.
std::string Encoded(const wxMBConv& encoding, const std::string& utf8)
{
    // U+FEFF placed first becomes the encoding's own byte-order mark. A conversion failure yields
    // an empty string, and the EXPECT marks the case as failed.
    const wxString text = wxString(wxUniChar(0xFEFF)) + wxString::FromUTF8(utf8);
    size_t length = 0;
    const wxCharBuffer bytes = encoding.cWC2MB(text.wc_str(), text.length(), &length);
    EXPECT_NE(length, wxCONV_FAILED);
    return length == wxCONV_FAILED ? std::string() : std::string(bytes.data(), length);
}

TEST_F(ScoreFileTest, AFileWithAByteOrderMarkIsReadInItsEncoding)
{
    const std::string zoe = "Zo\xC3\xAB";
    const std::string clef = "Clef \xF0\x9D\x84\x9E";
    const std::string bob = "[Players/Bob]\n" + RecordLines("Bob", {3, 4, 50});
    const std::string file = "[General]\nLastPlayer=Alice\n[Players/Alice]\n" + RecordLines("Alice", {2, 5, 100})
        + "[Players/" + zoe + "]\n" + RecordLines(wxString::FromUTF8(zoe), {1, 6, 70}) + "[Players/" + clef + "]\n"
        + RecordLines(wxString::FromUTF8(clef), {4, 9, 210}) + bob;
    const Player alice{"Alice", {2, 5, 100}};
    const Player intactZoe{zoe, {1, 6, 70}};
    const Player intactClef{clef, {4, 9, 210}};
    const Player intactBob{"Bob", {3, 4, 50}};
    const std::vector<Player> everyone{alice, intactBob, intactClef, intactZoe};
    // A lone surrogate in Bob's name leaves a name whose check fails, and no other record harmed.
    const std::vector<Player> bobDamaged{alice, {"B\xEF\xBF\xBD" "b", {0, 0, 0}}, intactClef, intactZoe};
    // Only the first occurrence is replaced. The EXPECT fails the case if the text is absent,
    // since the case would otherwise test an untouched file.
    const auto replacedUnit = [](std::string bytes, const std::string& from, std::string to) {
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << "the case's text is in the file";
        return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
    const std::string utf16Bo = std::string("B\0o\0", 4);
    // A trailing odd byte, a cut final unit, a lone surrogate in a comment or a NUL in a comment
    // lose nothing from any record. A bad unit in Bob's name resets Bob alone, with one message. A
    // reversed pair gives two replacement characters, and a UTF-32 value above U+10FFFF or a
    // surrogate gives one.
    const FileCase cases[] = {
        {"UTF-16, little-endian", Encoded(wxMBConvUTF16LE(), file), everyone, 0},
        {"UTF-16, big-endian", Encoded(wxMBConvUTF16BE(), file), everyone, 0},
        {"UTF-32, little-endian", Encoded(wxMBConvUTF32LE(), file), everyone, 0},
        {"UTF-32, big-endian", Encoded(wxMBConvUTF32BE(), file), everyone, 0},
        {"UTF-16 with lines ended by CR LF", Encoded(wxMBConvUTF16LE(), Replaced(file, "\n", "\r\n")), everyone, 0},
        {"UTF-16 with an odd byte at the end", Encoded(wxMBConvUTF16LE(), file) + "x", everyone, 0},
        {"UTF-16 cut in the last line", Encoded(wxMBConvUTF16BE(), file + "# cut") + std::string("\0", 1), everyone, 0},
        {"UTF-32 cut in the last line", Encoded(wxMBConvUTF32LE(), file + "# cut") + std::string("\0\0", 2), everyone,
         0},
        {"UTF-16 with a lone surrogate in a comment",
         Encoded(wxMBConvUTF16LE(), file + "# x") + std::string("\x00\xD8", 2), everyone, 0},
        {"UTF-16 with a lone surrogate in a name",
         replacedUnit(Encoded(wxMBConvUTF16LE(), file), utf16Bo, std::string("B\0\x00\xDC", 4)), bobDamaged, 1},
        {"UTF-16 with a surrogate pair the wrong way round",
         replacedUnit(Encoded(wxMBConvUTF16LE(), file), utf16Bo, std::string("B\0\x00\xDC\x00\xD8", 6)),
         {alice, {"B\xEF\xBF\xBD\xEF\xBF\xBD" "b", {0, 0, 0}}, intactClef, intactZoe}, 1},
        {"UTF-32 with a character beyond the last",
         replacedUnit(Encoded(wxMBConvUTF32BE(), file), std::string("\0\0\0B\0\0\0o", 8),
                      std::string("\0\0\0B\0\x11\0\0", 8)),
         bobDamaged, 1},
        {"UTF-32 with a surrogate",
         replacedUnit(Encoded(wxMBConvUTF32LE(), file), std::string("B\0\0\0o\0\0\0", 8),
                      std::string("B\0\0\0\x00\xDC\0\0", 8)),
         bobDamaged, 1},
        {"UTF-16 with a NUL in a comment", Encoded(wxMBConvUTF16LE(), file + "# a") + std::string("\0\0", 2), everyone,
         0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Check(c.bytes, wxString::FromUTF8(zoe), c.expected, c.messages);
    }
}

TEST_F(ScoreFileTest, NoContentRaisesALibraryAlert)
{
    const std::string ann = "[Players/Ann]\n" + RecordLines("Ann", {1, 2, 30});
    const std::string bob = RecordLines("Bob", {3, 4, 50});
    const Player intactAnn{"Ann", {1, 2, 30}};
    const Player intactBob{"Bob", {3, 4, 50}};
    const Player resetAnn{"Ann", {0, 0, 0}};
    // None of these raises a library alert, and most show no message. A repeated group or key
    // keeps its first values, so the {9, 9, 90} copy and the extra Wins=7 are ignored. A group
    // line missing its bracket loses Bob, while text after the bracket keeps him. "Damage only"
    // holds no Ann at all, so she reads as zeros with no message and is then written.
    const FileCase cases[] = {
        {"a group line twice", ann + "[Players/Ann]\n" + RecordLines("Ann", {9, 9, 90}), {intactAnn}, 0},
        {"a group line twice, in other letters", ann + "[players/ANN]\nScore=5\n", {intactAnn}, 0},
        {"a group line twice, by another path", ann + "[/Players//Ann/]\nScore=5\n", {intactAnn}, 0},
        {"a group line twice, the other one empty", "[Players/Ann]\n" + ann, {intactAnn}, 0},
        {"a line without a key", Replaced(ann, "Check", "=x\nCheck"), {intactAnn}, 0},
        {"a key of blanks", Replaced(ann, "Check", " \t=x\nCheck"), {intactAnn}, 0},
        {"a line without an equals sign", Replaced(ann, "Check", "Wins 4\nCheck"), {intactAnn}, 0},
        {"a key twice", ann + "Wins=7\n", {intactAnn}, 0},
        {"a key twice, in other letters", ann + "wINS=7\n", {intactAnn}, 0},
        {"a key the library keeps from changes", Replaced(ann, "Score", "!Score=5\nScore"), {intactAnn}, 0},
        {"a group line without its bracket", "[Players/Bob\n" + bob + ann, {intactAnn}, 0},
        {"text after a group line", "[Players/Bob] x\n" + bob + ann, {intactAnn, intactBob}, 0},
        {"a group above the top", "[../Players/Bob]\n" + bob + ann, {intactAnn}, 0},
        {"a group through the current one, twice", "[./.]\n" + bob + ann, {intactAnn}, 0},
        {"a value that ends in a backslash", Replaced(ann, "Games=2", "Games=2\\"), {resetAnn}, 1},
        {"a quoted value with a quote inside", "[General]\nLastPlayer=\"A\"n\"\n" + ann, {intactAnn}, 0},
        {"damage only", "=\n[\n]\n[]x\n!=\nx\n[..]\n\\\n[Players/\\]\n", {resetAnn}, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Check(c.bytes, "Ann", c.expected, c.messages);
    }
}

// The lines of a file that the library reads: no comments, no blank lines.
std::vector<std::string> LiveLines(const std::string& text)
{
    std::vector<std::string> lines;
    // The split uses no escape character. Lines are kept untrimmed; trimming is used only to skip
    // blank lines and lines starting with '#' or ';'.
    for (const wxString& line : wxSplit(wxString::FromUTF8(text), '\n', '\0')) {
        const wxString trimmed = wxString(line).Trim(false);
        if (!trimmed.empty() && !trimmed.StartsWith("#") && !trimmed.StartsWith(";"))
            lines.push_back(line.utf8_string());
    }
    return lines;
}

// Every line from the group's line up to the next group line.
std::vector<std::string> GroupAndKeys(const std::vector<std::string>& lines, const std::string& groupLine)
{
    // Lines before the first group belong to no group and are skipped. Only a group line that
    // matches exactly starts the group, so another spelling of it ends the collection.
    std::vector<std::string> group;
    bool inGroup = false;
    for (const std::string& line : lines) {
        if (line[0] == '[')
            inGroup = line == groupLine;
        if (inGroup)
            group.push_back(line);
    }
    return group;
}

TEST_F(ScoreFileTest, KeysUnderARepeatedGroupLineCountForThatGroup)
{
    const std::string annRecord = RecordLines("Ann", {1, 2, 30});
    // scoreAndGames holds the record's lines before "Wins=", and winsAndCheck the rest, so one
    // record can be spread under several group lines.
    const size_t half = annRecord.find("Wins=");
    const std::string scoreAndGames = annRecord.substr(0, half);
    const std::string winsAndCheck = annRecord.substr(half);
    const std::string bob = "[Players/Bob]\n" + RecordLines("Bob", {3, 4, 50});
    const Player intactAnn{"Ann", {1, 2, 30}};
    const Player intactBob{"Bob", {3, 4, 50}};
    const Player resetAnn{"Ann", {0, 0, 0}};
    // Keys under a repeated group line join the first one: the split record reads intact, and a
    // repeated Score keeps its first value. Wins=5 placed before the original check keeps Wins at
    // 5 and fails the check, with one message. Lines under the group above the top belong to no
    // player, leaving Ann without Wins and Check, so she resets with no message.
    const FileCase cases[] = {
        {"the first line empty", "[Players/Ann]\n[Players/Ann]\n" + annRecord, {intactAnn}, 0},
        {"the record split by another group", "[Players/Ann]\n" + scoreAndGames + bob + "[Players/Ann]\n" + winsAndCheck,
         {intactAnn, intactBob}, 0},
        {"the later line in other letters and by another path",
         "[Players/Ann]\n" + scoreAndGames + bob + "[/players//ANN/]\n" + winsAndCheck, {intactAnn, intactBob}, 0},
        {"the record over three lines, with comments", "[Players/Ann]\n# one\n" + scoreAndGames
             + "\n[Players/Ann]\n# two\n" + winsAndCheck.substr(0, winsAndCheck.find("Check=")) + "# end\n"
             + "[Players/Ann]\n" + winsAndCheck.substr(winsAndCheck.find("Check=")) + bob,
         {intactAnn, intactBob}, 0},
        {"a key given again keeps its first value",
         "[Players/Ann]\n" + scoreAndGames + "[Players/Ann]\nScore=99\n" + winsAndCheck, {intactAnn}, 0},
        {"the keys that join do not check", "[Players/Ann]\n" + scoreAndGames + "[Players/Ann]\nWins=5\n"
             + winsAndCheck.substr(winsAndCheck.find("Check=")), {resetAnn}, 1},
        {"the group above the top keeps its lines out", "[Players/Ann]\n" + scoreAndGames + "[../Players/Ann]\n"
             + winsAndCheck, {resetAnn}, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> written = LiveLines(Check(c.bytes, "Ann", c.expected, c.messages));
        // The group stands in the file once, with the whole record under it.
        std::vector<std::string> expected = LiveLines("[Players/Ann]\n" + RecordLines("Ann", c.expected[0].record));
        std::vector<std::string> ann = GroupAndKeys(written, "[Players/Ann]");
        // The group line stays first and the keys below it are sorted, so the comparison ignores
        // the order in which the keys are written.
        std::sort(expected.begin() + 1, expected.end());
        if (!ann.empty())
            std::sort(ann.begin() + 1, ann.end());
        EXPECT_EQ(ann, expected);
        // The group line must appear exactly once in the rewritten file, in any letter case.
        // Repeated group lines are not written back.
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [](const std::string& line) { return wxString::FromUTF8(line).Lower() == "[players/ann]"; }),
                  1);
    }
}

} // namespace
