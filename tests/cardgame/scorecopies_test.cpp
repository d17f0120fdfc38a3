// Two copies of the card game at once on one score file: each close keeps what the other wrote.
#include "messagebox.h"
#include "messagerecorder.h"
#include "scorefiles.h"
#include "scorestore.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Players as the file holds them when both copies start.
const Record A_AT_START{2, 5, 100};
// A Record is wins, games, score, the order Played builds it in: A starts with 2 wins, 5 games and
// a score of 100.
const Record B_AT_START{1, 3, 40};
const Record C_AT_START{0, 1, 5};

// The file names C as the last player, so the tests can see which copy's player replaces C.
std::string StartingFile()
{
    return "[General]\nLastPlayer=C\n[Players/A]\n" + RecordLines("A", A_AT_START) + "[Players/B]\n"
        + RecordLines("B", B_AT_START) + "[Players/C]\n" + RecordLines("C", C_AT_START);
}

// What one copy does: chooses a player and plays; a game played adds one to games and, for a win,
// one to wins and 20 to the score.
struct Play {
    const char* player;
    int games;
    int wins;
};

// Adds a play to a record. For example, A_AT_START with 1 game and 1 win becomes {3, 6, 120}.
Record Played(Record record, const Play& play)
{
    return {record.wins + play.wins, record.games + play.games, record.score + 20 * play.wins};
}

class ScoreCopiesTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override { m_appName = FreshScoreFileName(); }

    // Starts a copy of the game: its store reads the file, the player is chosen and plays.
    std::unique_ptr<ScoreStore> Start(const Play& play)
    {
        // The calls follow a start of the game: names for the prompt, the last player, then the
        // chosen player's record. The sum is written to the store, and the returned store stays
        // open so that each test decides when each copy closes.
        auto store = std::make_unique<ScoreStore>(m_appName);
        wxArrayString names;
        store->GetPlayerNames(names);
        store->GetLastPlayer();
        const Record record = Played(Read(*store, play.player), play);
        store->WriteScore(play.player, record.wins, record.games, record.score);
        return store;
    }

    // Every player of the file as a next run of the game finds them. That run rewrites the file
    // and makes the last player listed the last player.
    std::map<std::string, Record> PlayersNow()
    {
        ScoreStore store(m_appName);
        wxArrayString names;
        store.GetPlayerNames(names);
        // The map is keyed by UTF-8 name, so the comparison with a case's expected players ignores
        // list order.
        std::map<std::string, Record> players;
        for (const wxString& name : names)
            players[name.utf8_string()] = Read(store, name);
        return players;
    }

    wxString LastPlayerNow()
    {
        ScoreStore store(m_appName);
        return store.GetLastPlayer();
    }

    wxString m_appName;
};

TEST_F(ScoreCopiesTest, EachCloseAddsItsOwnGamesToWhatTheFileHoldsThen)
{
    struct Case {
        const char* what;
        Play first;
        Play second;
        std::map<std::string, Record> expected;
    };
    // The expected values are the starting record plus both copies' plays, in either close order.
    // For the same player, {2, 5, 100} plus one game plus two games with one win gives {3, 8,
    // 120}. For "a", the play lands on A: {2, 7, 100}, and no separate "a" appears. D starts from
    // nothing, so its two plays add up to {1, 2, 20}.
    const Case cases[] = {
        {"different players", {"A", 1, 0}, {"B", 1, 1},
         {{"A", {2, 6, 100}}, {"B", {2, 4, 60}}, {"C", C_AT_START}}},
        {"the same player", {"A", 1, 0}, {"A", 2, 1}, {{"A", {3, 8, 120}}, {"B", B_AT_START}, {"C", C_AT_START}}},
        {"a player the other copy adds", {"D", 1, 1}, {"A", 1, 0},
         {{"A", {2, 6, 100}}, {"B", B_AT_START}, {"C", C_AT_START}, {"D", {1, 1, 20}}}},
        {"the same new player in both", {"D", 1, 1}, {"D", 1, 0},
         {{"A", A_AT_START}, {"B", B_AT_START}, {"C", C_AT_START}, {"D", {1, 2, 20}}}},
        {"the same player by another letter case", {"A", 1, 0}, {"a", 1, 0},
         {{"A", {2, 7, 100}}, {"B", B_AT_START}, {"C", C_AT_START}}},
        {"a player who plays no game", {"A", 0, 0}, {"B", 1, 0},
         {{"A", A_AT_START}, {"B", {1, 4, 40}}, {"C", C_AT_START}}},
    };
    for (const Case& c : cases) {
        for (const bool firstClosesFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (firstClosesFirst ? ", the first copy closes first"
                                                                  : ", the second copy closes first"));
            MessageRecorder::Reset();
            // Each case and close order starts from its own fresh file, so no run builds on
            // another.
            m_appName = FreshScoreFileName();
            WriteScoreFileBytes(m_appName, StartingFile());

            std::unique_ptr<ScoreStore> first = Start(c.first);
            std::unique_ptr<ScoreStore> second = Start(c.second);
            (firstClosesFirst ? first : second).reset();
            (firstClosesFirst ? second : first).reset();

            EXPECT_EQ(LastPlayerNow(), firstClosesFirst ? c.second.player : c.first.player)
                << "the last player is that of the copy that closed last";
            EXPECT_EQ(PlayersNow(), c.expected);
            EXPECT_TRUE(MessageRecorder::shown.empty()) << "every record passes its check";
        }
    }
}

TEST_F(ScoreCopiesTest, ARecordChangedByHandMeanwhileTakesTheSessionsValues)
{
    struct Case {
        const char* what;
        // Replaces A's and C's lines in the starting file while a copy plays A.
        std::string aLines;
        std::string cLines;
        std::map<std::string, Record> expected;
    };
    // A record whose fields do not agree with its check, so any later read of it fails and reports
    // one message.
    const std::string damagedC = "Score=5\nGames=1\nWins=7\nCheck=1\n";
    // A's damaged, unchecked and emptied records all end as the session's values, {2, 6, 100}. A
    // record that checks, raised by hand to {4, 8, 150}, keeps the hand edit and gains the
    // session's game: {4, 9, 150}.
    const Case cases[] = {
        {"A's record damaged, C's too", "Wins=3\nGames=5\nScore=100\nCheck=1\n", damagedC,
         {{"A", {2, 6, 100}}, {"B", B_AT_START}, {"C", {0, 0, 0}}}},
        {"A's record without its check", "Score=100\nGames=5\nWins=2\n", RecordLines("C", C_AT_START),
         {{"A", {2, 6, 100}}, {"B", B_AT_START}, {"C", C_AT_START}}},
        {"A's record emptied", "", RecordLines("C", C_AT_START),
         {{"A", {2, 6, 100}}, {"B", B_AT_START}, {"C", C_AT_START}}},
        {"A's record raised by hand with a check to match", RecordLines("A", {4, 8, 150}), RecordLines("C", C_AT_START),
         {{"A", {4, 9, 150}}, {"B", B_AT_START}, {"C", C_AT_START}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder::Reset();
        m_appName = FreshScoreFileName();
        WriteScoreFileBytes(m_appName, StartingFile());

        std::unique_ptr<ScoreStore> copy = Start({"A", 1, 0});
        // The file is rewritten behind the open copy, as a hand edit would be, before that copy
        // closes.
        WriteScoreFileBytes(m_appName, "[General]\nLastPlayer=C\n[Players/A]\n" + c.aLines + "[Players/B]\n"
                                           + RecordLines("B", B_AT_START) + "[Players/C]\n" + c.cLines);
        copy.reset();
        EXPECT_TRUE(MessageRecorder::shown.empty()) << "the close itself reports nothing";
        const bool cDamaged = c.cLines == damagedC;
        if (cDamaged) {
            EXPECT_EQ(GroupLines(ReadScoreFile(m_appName), "[Players/C]"), wxString(damagedC))
                << "a record the session never touched stays as the file holds it";
        }

        EXPECT_EQ(LastPlayerNow(), "A");
        EXPECT_EQ(PlayersNow(), c.expected);
        // The message comes only from the later run that reads C. C then reads as {0, 0, 0}.
        EXPECT_EQ(MessageRecorder::shown.size(), cDamaged ? 1u : 0u) << "only C's damaged record is reported";
    }
}

TEST_F(ScoreCopiesTest, ACopyAloneWritesWhatItAlwaysWrote)
{
    const std::string playersAB = "[Players/A]\n" + RecordLines("A", A_AT_START) + "[Players/B]\n"
        + RecordLines("B", B_AT_START);
    const std::string damagedC = "Score=5\nGames=1\nWins=7\nCheck=1\n";
    // The comment line, the group order and the damaged C must all survive a copy that is the only
    // one using the file.
    WriteScoreFileBytes(m_appName, "# kept\n[General]\nLastPlayer=C\n" + playersAB + "[Players/C]\n" + damagedC);
    std::unique_ptr<ScoreStore> copy = Start({"E", 1, 1});
    // The scores dialog reads every record, the damaged one with its message.
    for (const char* name : {"A", "B", "C", "E"})
        Read(*copy, name);
    // The second write to E replaces the one Start made; the file holds {1, 2, 20}, not the sum of
    // the two writes.
    copy->WriteScore("E", 1, 2, 20);
    copy.reset();

    EXPECT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(ReadScoreFileBytes(m_appName), "# kept\n[General]\nLastPlayer=E\n" + playersAB + "[Players/C]\n"
                                                 + RecordLines("C", {0, 0, 0}) + "[Players/E]\n"
                                                 + RecordLines("E", {1, 2, 20}));
}

// Takes from this thread, while it lives, root's power to read any file, so that a file without
// read permission is unreadable to root as well.
class NoReadingOverride {
public:
    NoReadingOverride()
    {
        // For a user other than root, file permissions already stop the read, so nothing needs to
        // change and Holds reports true.
        if (geteuid() != 0)
            return;
        m_saved = Capabilities();
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Both capabilities are numbered below 32, so they sit in the first of the two 32-bit
        // words. Only the effective set is cleared, and the permitted set still allows the
        // destructor to raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = Set(lowered);
    }
    ~NoReadingOverride()
    {
        // The saved set is restored only when lowering succeeded. A failed capset leaves nothing
        // to undo.
        if (m_dropped)
            Set(m_saved.data());
    }
    NoReadingOverride(const NoReadingOverride&) = delete;
    NoReadingOverride& operator=(const NoReadingOverride&) = delete;

    // False for root when the power could not be given up.
    bool Holds() const { return geteuid() != 0 || m_dropped; }

private:
    static std::vector<__user_cap_data_struct> Capabilities()
    {
        // Version 3 of the capability interface uses two data words. A pid of 0 means the calling
        // thread.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        std::vector<__user_cap_data_struct> data(2);
        syscall(SYS_capget, &header, data.data());
        return data;
    }
    static bool Set(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    std::vector<__user_cap_data_struct> m_saved;
    bool m_dropped = false;
};

TEST_F(ScoreCopiesTest, AFileThatCannotBeReadAtTheCloseIsNotWrittenOver)
{
    const std::string file = StartingFile();
    WriteScoreFileBytes(m_appName, file);
    std::unique_ptr<ScoreStore> copy = Start({"A", 1, 0});
    const wxString path = ScoreFilePath(m_appName);
    // Mode 0200 lets the owner write the file but not read it. The close must then find the file
    // unreadable.
    ASSERT_EQ(chmod(path.fn_str(), 0200), 0);
    const wxArrayString before = FolderEntries(wxGetHomeDir());
    {
        NoReadingOverride unreadable;
        if (!unreadable.Holds())
            GTEST_SKIP() << "root's power to read any file could not be given up, and this test needs it gone";
        copy.reset();
    }

    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text,
              "The score file could not be written:\n" + path + "\nThe scores of this session are lost.");
    // Read permission is restored before the bytes are compared: the file must be exactly as it
    // was when the copy started.
    ASSERT_EQ(chmod(path.fn_str(), 0600), 0);
    EXPECT_EQ(ReadScoreFileBytes(m_appName), file);
    EXPECT_EQ(FolderEntries(wxGetHomeDir()), before) << "nothing is left beside it";
}

} // namespace
