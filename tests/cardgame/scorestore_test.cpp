// The score store: records, check values, names as groups and writing the file.
#include "messagebox.h"
#include "messagerecorder.h"
#include "scorefiles.h"
#include "scorestore.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What a link says, or an empty string when the path is no link.
std::string LinkText(const wxString& path)
{
    // readlink does not end the text with a zero byte and returns -1 for a path that is no link or
    // cannot be read, so one byte is held back and only a positive length builds a string.
    char text[PATH_MAX] = {};
    const ssize_t length = readlink(path.fn_str(), text, sizeof text - 1);
    return length > 0 ? std::string(text, size_t(length)) : std::string();
}

// Fills a fresh array, so the names come back without anything that GetPlayerNames appends to.
wxArrayString Names(ScoreStore& store)
{
    wxArrayString names;
    store.GetPlayerNames(names);
    return names;
}

// Each test gets its own score file name. Tests reopen the store through Open and Close to see
// what one run leaves for the next.
class ScoreStoreTest : public testing::Test {
protected:
    // Built with the message-box setter; the tests read the boxes the store opens from
    // MessageRecorder::shown.
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override
    {
        // A fresh name keeps one test's file from being read by another.
        m_appName = FreshScoreFileName();
    }
    void TearDown() override
    {
        // Destroying a store that a failing test left open lets it write its file now rather than
        // at an unknown later point.
        m_store.reset();
    }

    ScoreStore& Open()
    {
        // make_unique builds the new store before the assignment destroys the old one, so the old
        // store would write after the new one had read; the tests call Close first.
        m_store = std::make_unique<ScoreStore>(m_appName);
        return *m_store;
    }
    // Destroys the open store, which writes the file.
    void Close() { m_store.reset(); }

    wxString m_appName;
    std::unique_ptr<ScoreStore> m_store;
};

// A store with no file reads zeros without a box and creates nothing until it is destroyed. It
// then writes the last player and a zero record with its check value.
TEST_F(ScoreStoreTest, FirstRunCreatesAZeroRecordWhenTheStoreGoesAway)
{
    ScoreStore& store = Open();
    EXPECT_TRUE(Names(store).empty());
    EXPECT_EQ(store.GetLastPlayer(), "");

    // Reading also makes Alice the last player, which is why the written file names her.
    EXPECT_EQ(Read(store, "Alice"), (Record{0, 0, 0}));
    EXPECT_TRUE(MessageRecorder::shown.empty());
    // Nothing is written while the store is open.
    EXPECT_FALSE(wxFileExists(ScoreFilePath(m_appName)));

    // Taken before Close, because the store is gone afterwards.
    const int check = store.ComputeCheck("Alice", 0, 0, 0);
    Close();
    const wxString text = ReadScoreFile(m_appName);
    EXPECT_EQ(GroupLines(text, "[General]"), "LastPlayer=Alice\n");
    EXPECT_EQ(GroupLines(text, "[Players/Alice]"), wxString::Format("Score=0\nGames=0\nWins=0\nCheck=%d\n", check));
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(ScoreStoreTest, CheckValuesArePinned)
{
    // Other values would make every score file already written read as corrupted.
    struct Case {
        const char* utf8Name;
        int games, wins, score;
        int check;
    };
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const Case cases[] = {
        {"", 0, 0, 0, 87711245},
        {"Alice", 7, 3, 95, 37068389},
        {"\xC3\x9Cn\xC3\xAF" "code", 2, 1, 40, 18797111},
        {"Bob", -1, -2147483647 - 1, 2147483647, 25305086},
    };
    ScoreStore& store = Open();
    for (const Case& c : cases) {
        const int check = store.ComputeCheck(wxString::FromUTF8(c.utf8Name), c.games, c.wins, c.score);
        EXPECT_EQ(check, c.check) << c.utf8Name;
        // Even the extreme inputs give a check that is not negative.
        EXPECT_GE(check, 0);
    }
}

// A bad value or check empties the record and opens one box. A record with keys missing is emptied
// silently. In both cases the emptied record is what gets written back.
TEST_F(ScoreStoreTest, RecordsAreVerifiedWhenRead)
{
    struct Case {
        const char* what;
        wxString lines;
        Record expected;
        size_t messages;
    };
    // Alice's record with a value replaced by hand and perhaps a key removed; the check value is
    // that of the record given.
    const auto edited = [](Record record, const wxString& key, const char* value, const wxString& removedKey = "") {
        // Trimming drops the last newline, so the split yields no empty line that would come back
        // as a blank one.
        wxString lines;
        for (const wxString& line : wxSplit(wxString(RecordLines("Alice", record)).Trim(), '\n')) {
            // Without the emptiness test, removedKey "" would drop a line starting with "=".
            if (line.StartsWith(removedKey + "=") && !removedKey.empty())
                continue;
            // With key "" no line matches, so edited(intact, "", "") copies the record unchanged.
            lines << (line.StartsWith(key + "=") ? key + "=" + value : line) << "\n";
        }
        return lines;
    };
    // Record fields run wins, games, score; ComputeCheck takes games before wins. In "wins not a
    // number" the check is that of wins 4, so "4x" fails only because it is not read as 4.
    // "4294967300" wraps to 4 and "-2147483649" to INT_MAX, the values whose checks are written,
    // so only the range test rejects them.
    const Record intact{3, 7, 95};
    const Case cases[] = {
        {"intact", edited(intact, "", ""), intact, 0},
        {"wins edited", edited(intact, "Wins", "4"), {0, 0, 0}, 1},
        {"check deleted", edited(intact, "", "", "Check"), {0, 0, 0}, 0},
        {"no keys", "", {0, 0, 0}, 0},
        {"trailing spaces after a number", edited(intact, "Wins", "3  "), intact, 0},
        {"wins not a number", edited({4, 7, 95}, "Wins", "4x"), {0, 0, 0}, 1},
        {"wins empty", edited({0, 7, 95}, "Wins", ""), {0, 0, 0}, 1},
        {"check not a number", edited(intact, "Check", "x"), {0, 0, 0}, 1},
        {"games beyond an int, the check of what they truncate to", edited({3, 4, 95}, "Games", "4294967300"),
         {0, 0, 0}, 1},
        {"score below an int, the check of what it truncates to", edited({3, 7, INT_MAX}, "Score", "-2147483649"),
         {0, 0, 0}, 1},
        {"a value that is not a number, a later key missing", edited(intact, "Score", "x", "Games"), {0, 0, 0}, 1},
        {"a key missing, a later value not a number", edited(intact, "Wins", "4x", "Games"), {0, 0, 0}, 1},
        {"the first key missing, the next not a number", edited(intact, "Games", "abc", "Score"), {0, 0, 0}, 1},
        {"a key missing, the check beyond an int", edited(intact, "Check", "2147483648", "Wins"), {0, 0, 0}, 1},
        {"keys missing, the rest whole numbers", edited(intact, "", "", "Games"), {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no recorded boxes and a file of its own.
        MessageRecorder::Reset();
        m_appName = FreshScoreFileName();
        WriteScoreFile(m_appName, "[Players/Alice]\n" + c.lines);

        ScoreStore& store = Open();
        EXPECT_EQ(Read(store, "Alice"), c.expected);
        // A second read must add no box, so the warning comes once per store, not once per read.
        EXPECT_EQ(MessageRecorder::shown.size(), c.messages);
        // The index is read only when a box exists, so a wrong count cannot make the test read
        // past the end.
        if (c.messages && !MessageRecorder::shown.empty()) {
            EXPECT_EQ(MessageRecorder::shown[0].text, "Score file corrupted");
            EXPECT_EQ(MessageRecorder::shown[0].caption, "Warning");
            EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxICON_EXCLAMATION);
            EXPECT_EQ(MessageRecorder::shown[0].parent, nullptr);
        }
        EXPECT_EQ(Read(store, "Alice"), c.expected);
        Close();

        // A key that was missing comes back after the others.
        wxArrayString written = wxSplit(GroupLines(ReadScoreFile(m_appName), "[Players/Alice]"), '\n');
        // Both sides are sorted because a key that was missing is written after the others, and so
        // out of the usual order.
        wxArrayString expected = wxSplit(RecordLines("Alice", c.expected), '\n');
        written.Sort();
        expected.Sort();
        EXPECT_EQ(written, expected);
        EXPECT_EQ(GroupLines(ReadScoreFile(m_appName), "[General]"), "LastPlayer=Alice\n");
        // The rewritten record reads back the same, and the unchanged count below shows it opens
        // no new box.
        EXPECT_EQ(Read(Open(), "Alice"), c.expected);
        Close();
        EXPECT_EQ(MessageRecorder::shown.size(), c.messages);
    }
}

TEST_F(ScoreStoreTest, PlayersAreListedAlphabeticallyWithoutRegardToCase)
{
    // The stored case of each group name is kept; only the order ignores case.
    WriteScoreFile(m_appName, "[Players/carol]\n[Players/Bob]\n[Players/alice]\n[General]\nLastPlayer=Bob\n");
    ScoreStore& store = Open();
    wxArrayString names;
    // The existing entry stays first, so GetPlayerNames appends rather than replaces.
    names.Add("before");
    store.GetPlayerNames(names);
    const wxArrayString expected = wxSplit("before,alice,Bob,carol", ',');
    EXPECT_EQ(names, expected);
    EXPECT_EQ(store.GetLastPlayer(), "Bob");
}

TEST_F(ScoreStoreTest, EveryNameKeepsToItsOwnGroup)
{
    struct Case {
        const char* utf8Name;
        const char* utf8Group;
    };
    // A name that is all dots, or that holds '/', '@', a line feed or a carriage return, gets '@'
    // and two hex digits in the group name; other characters stay. '@' itself is escaped, so the
    // name "a@2Fb" becomes "a@402Fb" and cannot meet the escaped "a/b".
    const Case cases[] = {
        {"a/b", "a@2Fb"},
        {"..", "@2E@2E"},
        {".", "@2E"},
        {"/General", "@2FGeneral"},
        {"x/../y", "x@2F..@2Fy"},
        {"...", "..."},
        {".hidden", ".hidden"},
        {"  spaced  ", "  spaced  "},
        {"\xC3\x9Cn\xC3\xAF" "code", "\xC3\x9Cn\xC3\xAF" "code"},
        {"a@2Fb", "a@402Fb"},
        {"@", "@40"},
        {"[x]=y;#", "[x]=y;#"},
        {"back\\slash", "back\\slash"},
        {"line\nfeed", "line@0Afeed"},
        {"carriage\rreturn", "carriage@0Dreturn"},
        {"$HOME", "$HOME"},
    };
    {
        ScoreStore& store = Open();
        int n = 0;
        for (const Case& c : cases) {
            ++n;
            // Player n gets wins n, games 2n and score 10n, so each record can be told from every
            // other.
            store.WriteScore(wxString::FromUTF8(c.utf8Name), n, 2 * n, 10 * n);
        }
        Close();
    }

    wxArrayString groups;
    {
        // The file is read with wxFileConfig directly, so group names are seen as stored.
        wxFileConfig config(m_appName, "Tebrinth", m_appName, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        // Only General and Players stand at the top: no name climbed out of Players.
        EXPECT_EQ(config.GetNumberOfGroups(false), 2u);
        config.SetPath("/Players");
        wxString group;
        long index;
        for (bool found = config.GetFirstGroup(group, index); found; found = config.GetNextGroup(group, index))
            groups.Add(group);
        for (const wxString& player : groups) {
            config.SetPath("/Players/" + player);
            // Each player group is flat and holds exactly four keys.
            EXPECT_EQ(config.GetNumberOfGroups(false), 0u) << player;
            EXPECT_EQ(config.GetNumberOfEntries(false), 4u) << player;
        }
    }
    // Stops here if the count differs, since the lookups below assume one group per case.
    ASSERT_EQ(groups.size(), std::size(cases));
    for (const Case& c : cases)
        EXPECT_NE(groups.Index(wxString::FromUTF8(c.utf8Group), true), wxNOT_FOUND) << c.utf8Group;

    ScoreStore& store = Open();
    const wxArrayString names = Names(store);
    EXPECT_EQ(names.size(), std::size(cases));
    // The last name written is read back as "$HOME" and not expanded.
    EXPECT_EQ(store.GetLastPlayer(), "$HOME");
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        const wxString name = wxString::FromUTF8(c.utf8Name);
        EXPECT_NE(names.Index(name, true), wxNOT_FOUND) << c.utf8Name;
        EXPECT_EQ(Read(store, name), (Record{n, 2 * n, 10 * n})) << c.utf8Name;
        // Each read makes that name the last player.
        EXPECT_EQ(store.GetLastPlayer(), name);
    }
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(ScoreStoreTest, NamesDifferingOnlyInCaseShareTheStoredRecord)
{
    const wxString unicode = wxString::FromUTF8("\xC3\x9Cn\xC3\xAF" "code");
    const wxString unicodeOtherCase = wxString::FromUTF8("\xC3\xBCN\xC3\x8F" "CODE");
    {
        ScoreStore& store = Open();
        store.WriteScore("Alice", 3, 5, 40);
        store.WriteScore(unicode, 1, 2, 30);
        Close();
    }
    ScoreStore& store = Open();
    // A name in other case finds the stored record, and it becomes the last player as typed.
    EXPECT_EQ(Read(store, "ALICE"), (Record{3, 5, 40}));
    EXPECT_EQ(store.GetLastPlayer(), "ALICE");
    // A write in a third spelling updates the same record.
    store.WriteScore("aLiCe", 4, 6, 50);
    EXPECT_EQ(Read(store, "Alice"), (Record{4, 6, 50}));
    // Whether the library folds these letters or not, the stored record must survive.
    Read(store, unicodeOtherCase);
    EXPECT_EQ(Read(store, unicode), (Record{1, 2, 30}));
    EXPECT_TRUE(MessageRecorder::shown.empty());
    // The listed name keeps the spelling it was first stored under.
    EXPECT_EQ(Names(store).Index("Alice", true), 0);
    EXPECT_EQ(Names(store).Index("ALICE", false), 0);
    EXPECT_EQ(Names(store).Index("ALICE", true), wxNOT_FOUND);
}

TEST_F(ScoreStoreTest, AnEmptyNameTouchesNothing)
{
    ScoreStore& store = Open();
    EXPECT_EQ(Read(store, ""), (Record{0, 0, 0}));
    store.WriteScore("", 1, 1, 1);
    Close();
    // Neither the read nor the write of an empty name creates a file.
    EXPECT_FALSE(wxFileExists(ScoreFilePath(m_appName)));
}

TEST_F(ScoreStoreTest, AFileThatCannotBeWrittenIsReportedWhenTheStoreGoesAway)
{
    const wxString home = wxGetHomeDir();
    const wxString missing = home + "/missing/home";
    // The score file goes under HOME, so a missing folder there makes writing fail.
    wxSetEnv("HOME", missing);

    Open();
    Close();
    // A store that changed nothing tries no write and opens no box.
    EXPECT_TRUE(MessageRecorder::shown.empty()) << "nothing changed, nothing to write";

    ScoreStore& store = Open();
    store.WriteScore("Alice", 1, 1, 1);
    Close();
    // Restored before the assertions, so a failed ASSERT cannot leave HOME pointing at the missing
    // folder.
    wxSetEnv("HOME", home);

    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    const ShownMessage& box = MessageRecorder::shown[0];
    EXPECT_TRUE(box.text.Contains("could not be written")) << box.text;
    // The box names the full path that could not be written.
    EXPECT_TRUE(box.text.Contains(missing + "/" + m_appName)) << box.text;
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.style, wxOK | wxICON_EXCLAMATION);
}

TEST_F(ScoreStoreTest, AFolderInTheFilesPlaceLosesTheScoresAndLeavesNothingBehind)
{
    enum Place { FOLDER, LINK_TO_FOLDER };
    struct Case {
        const char* what;
        Place place;
        bool changed;
        bool reported;
    };
    // The file is written through a link, so a folder at the link's end is in the file's place too.
    const Case cases[] = {
        {"folder, a record written", FOLDER, true, true},
        {"folder, nothing changed", FOLDER, false, false},
        {"link to a folder, a record written", LINK_TO_FOLDER, true, true},
        {"link to a folder, nothing changed", LINK_TO_FOLDER, false, false},
    };
    const wxString home = wxGetHomeDir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder::Reset();
        const wxString caseHome = wxString::Format("%s/folder-home-%d", home, ++n);
        const wxString target = caseHome + "/" + m_appName;
        const wxString folder = caseHome + "/folder";
        ASSERT_TRUE(wxMkdir(caseHome));
        ASSERT_TRUE(wxMkdir(folder));
        // In one case the folder is moved into the file's place; in the other a link points to it.
        if (c.place == FOLDER)
            ASSERT_TRUE(wxRenameFile(folder, target));
        else
            ASSERT_EQ(symlink(folder.fn_str(), target.fn_str()), 0);
        // Taken before the store runs, so any file left beside the target would show up as a
        // difference.
        const wxArrayString before = FolderEntries(caseHome);

        {
            ScopedHome scoresHome(caseHome);
            ScoreStore& store = Open();
            // What the player prompt reads changes nothing.
            Names(store);
            store.GetLastPlayer();
            if (c.changed)
                store.WriteScore("Alice", 1, 1, 1);
            Close();
        }

        ASSERT_EQ(MessageRecorder::shown.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(MessageRecorder::shown[0].text,
                      "The score file could not be written:\n" + target + "\nThe scores of this session are lost.");
        }
        // No temporary or backup file remains in the home folder.
        EXPECT_EQ(FolderEntries(caseHome), before);
        // The folder in the file's place stays empty.
        EXPECT_TRUE(FolderEntries(c.place == FOLDER ? target : folder).empty());
        if (c.place == LINK_TO_FOLDER) {
            // The link is not replaced by a file.
            EXPECT_EQ(LinkText(target), folder.utf8_string()) << "the link stays";
        }
    }
}

TEST_F(ScoreStoreTest, AScoreFileThatIsALinkIsWrittenThroughIt)
{
    // A link's text; "$" stands for the case's home folder, so that absolute links can be made.
    struct Link {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* what;
        // The link in the score file's place, and the links it leads through.
        const char* scoreLink;
        std::vector<Link> further;
        // Where the links end, and whether a file with Alice's record stands there.
        const char* target;
        bool targetThere;
        bool written;
    };
    // Writing must succeed through every link chain that ends in a folder that exists. It must
    // fail with a box for a missing folder, a path through a file, and a loop.
    const Case cases[] = {
        {"an absolute link into another folder", "$/dotfiles/scores", {}, "dotfiles/scores", true, true},
        {"a relative link", "dotfiles/scores", {}, "dotfiles/scores", true, true},
        {"a chain of links, each relative to its own folder or absolute", "links/one",
         {{"links/one", "two"}, {"links/two", "$/links/three"}, {"links/three", "../dotfiles/scores"}},
         "dotfiles/scores", true, true},
        {"a link to a missing file", "dotfiles/scores", {}, "dotfiles/scores", false, true},
        {"a chain of links to a missing file", "links/one", {{"links/one", "../dotfiles/scores"}}, "dotfiles/scores",
         false, true},
        {"a link into a missing folder", "missing/scores", {}, "missing/scores", false, false},
        {"a link through a file as if it were a folder", "dotfiles/plain/scores", {}, "dotfiles/plain/scores", false,
         false},
        {"a loop of links", "links/one", {{"links/one", "two"}, {"links/two", "one"}}, "links/one", false, false},
    };
    const Record before{1, 2, 30};
    const Record after{2, 3, 40};
    const wxString home = wxGetHomeDir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageRecorder::Reset();
        const wxString caseHome = wxString::Format("%s/link-home-%d", home, ++n);
        const auto inHome = [&caseHome](const wxString& text) {
            return (text.StartsWith("$") ? caseHome + text.Mid(1) : text).utf8_string();
        };
        const wxString scoreFile = caseHome + "/" + m_appName;
        const wxString target = caseHome + "/" + c.target;
        // The empty name makes the case home itself.
        for (const char* folder : {"", "/dotfiles", "/links"})
            ASSERT_TRUE(wxMkdir(caseHome + folder));
        // A plain file that the "through a file" case tries to use as a folder.
        WriteFileBytes(caseHome + "/dotfiles/plain", "not a folder\n");
        ASSERT_EQ(symlink(inHome(c.scoreLink).c_str(), scoreFile.fn_str()), 0);
        for (const Link& link : c.further)
            ASSERT_EQ(symlink(inHome(link.text).c_str(), (caseHome + "/" + link.path).fn_str()), 0);
        if (c.targetThere) {
            WriteFileBytes(target, "[Players/Alice]\n" + RecordLines("Alice", before));
            // An unusual mode, so the test can see whether writing keeps the target's permissions.
            ASSERT_EQ(chmod(target.fn_str(), 0640), 0);
        }
        const auto everything = [&caseHome]() {
            std::set<std::string> entries;
            for (const char* folder : {"", "/dotfiles", "/links"}) {
                for (const wxString& entry : FolderEntries(caseHome + folder))
                    entries.insert(folder + ("/" + entry.utf8_string()));
            }
            return entries;
        };
        // A snapshot of all entries before the run; a write may add only the target.
        std::set<std::string> expected = everything();
        if (c.written)
            expected.insert(std::string("/") + c.target);

        ScopedHome scoresHome(caseHome);
        // Open stores the new store in m_store, which the next line uses.
        EXPECT_EQ(Read(Open(), "Alice"), c.targetThere ? before : (Record{0, 0, 0}));
        m_store->WriteScore("Alice", after.wins, after.games, after.score);
        Close();

        // The score file must still be the same link after the write.
        EXPECT_EQ(LinkText(scoreFile), inHome(c.scoreLink)) << "the link stays";
        for (const Link& link : c.further)
            EXPECT_EQ(LinkText(caseHome + "/" + link.path), inHome(link.text)) << link.path;
        // No temporary file remains in any of the three folders.
        EXPECT_EQ(everything(), expected) << "nothing is left beside the target";
        if (!c.written) {
            ASSERT_EQ(MessageRecorder::shown.size(), 1u);
            EXPECT_EQ(MessageRecorder::shown[0].text,
                      "The score file could not be written:\n" + scoreFile + "\nThe scores of this session are lost.");
            // A failed write skips the checks of the written file.
            continue;
        }
        EXPECT_TRUE(MessageRecorder::shown.empty());
        struct stat written;
        // lstat does not follow links, so this sees the target itself; it must be a regular file.
        ASSERT_EQ(lstat(target.fn_str(), &written), 0);
        EXPECT_TRUE(S_ISREG(written.st_mode));
        if (c.targetThere) {
            EXPECT_EQ(written.st_mode & 07777, 0640u) << "the target keeps its permissions";
        }
        ScoreStore& next = Open();
        EXPECT_EQ(next.GetLastPlayer(), "Alice");
        // What this run wrote reads back in the next run without a box.
        EXPECT_EQ(Read(next, "Alice"), after) << "the next run reads what this one wrote";
        Close();
        EXPECT_EQ(LinkText(scoreFile), inHome(c.scoreLink)) << "the link stays after the next run";
        EXPECT_TRUE(MessageRecorder::shown.empty());
    }
}

TEST_F(ScoreStoreTest, AFileThatCannotBeReadIsNotWrittenOver)
{
    // The process's own memory read from its start fails, even for root.
    const char* const unreadable = "/proc/self/mem";
    const wxString path = ScoreFilePath(m_appName);
    ASSERT_EQ(symlink(unreadable, path.fn_str()), 0);

    ScoreStore& store = Open();
    EXPECT_TRUE(Names(store).empty());
    // The failed read opens no box and leaves an empty store.
    EXPECT_EQ(Read(store, "Alice"), (Record{0, 0, 0}));
    Close();

    // The store does not write over a file it could not read. Its box at Close says the session's
    // scores are lost.
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text,
              "The score file could not be written:\n" + path + "\nThe scores of this session are lost.");
    // Zero-filled, so the text readlink leaves without an end byte still ends for EXPECT_STREQ.
    char target[64] = {};
    EXPECT_GT(readlink(path.fn_str(), target, sizeof target - 1), 0) << "the link is still there";
    EXPECT_STREQ(target, unreadable);
    // Removes the link so later tests do not find it.
    wxRemoveFile(path);
}

} // namespace
