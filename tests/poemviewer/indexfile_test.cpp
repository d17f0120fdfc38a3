// The index file written whole or not at all, and collection reads that fail: full disks, size
// limits, links, folders and permissions, for real.
#include "collection.h"
#include "messagerecorder.h"
#include "search.h"
#include "viewerfixture.h"

#include <wx/defs.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Enough poems for an index of well over a kilobyte.
std::string ManyPoems()
{
    std::string collection;
    for (int i = 0; i < 300; ++i)
        collection += "@T Poem " + std::to_string(i) + "\nline\n#\n";
    return collection;
}

// The index file the collection should have.
std::string WholeIndex(const std::string& collection)
{
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < collection.size(); ++i) {
        if (collection[i] != '#')
            continue;
        // The byte after a '#' belongs to no poem.
        ++i;
        starts.push_back(std::min(i + 1, collection.size()));
    }
    std::string index = std::to_string(starts.size()) + "\n\n";
    for (size_t start : starts)
        index += std::to_string(start) + "\n";
    return index;
}

std::set<std::string> Names(const std::string& directory)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Lowers the limit on the size of files this process writes while it lives; writes beyond it then
// fail with EFBIG instead of the signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_previous;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous;
    void (*m_handler)(int);
};

const uid_t NOBODY = 65534;
const int CANNOT_DROP_PRIVILEGES = 3;

// What CheckIndex showed and decided in a child process that runs as an ordinary user, since no
// file or folder permission stops root.
struct Outcome {
    bool usable = true;
    std::vector<std::string> texts;
    // The child could not give up root, so no permission would have stopped it.
    bool privileged = false;
};

Outcome CheckIndexAsAnOrdinaryUser(rlim_t sizeLimit)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(CANNOT_DROP_PRIVILEGES);
        MessageRecorder::Reset();
        FileSizeLimit limit(sizeLimit);
        CheckIndex();
        std::string report(1, IndexUsable ? '1' : '0');
        for (const ShownMessage& box : MessageRecorder::shown)
            report += box.text.utf8_string() + '\0';
        const bool sent = write(channel[1], report.data(), report.size()) == ssize_t(report.size());
        _exit(sent ? 0 : 2);
    }
    close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.privileged = WIFEXITED(status) && WEXITSTATUS(status) == CANNOT_DROP_PRIVILEGES;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
        return outcome;
    outcome.usable = report[0] == '1';
    for (size_t at = 1; at < report.size();) {
        const size_t end = report.find('\0', at);
        outcome.texts.push_back(report.substr(at, end - at));
        at = end + 1;
    }
    return outcome;
}

class IndexFileTest : public PoemTest {
protected:
    void SetUp() override
    {
        PoemTest::SetUp();
        IndexStem = m_stem;
        DataStem = m_stem;
    }

    std::string IndexName() const { return m_stem + ".idx"; }

    void ExpectNotCreated(const std::vector<std::string>& texts, bool usable)
    {
        EXPECT_FALSE(usable);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], INDEX_NOT_FOUND_TEXT);
        EXPECT_EQ(texts[1], FormatWithName(INDEX_NOT_CREATED_TEXT, IndexName()));
    }

    // The next start finds no index it can trust, so it builds the whole one.
    void ExpectNextStartBuildsItWhole(const std::string& collection)
    {
        PoemCount = 0;
        MessageRecorder::Reset();
        CheckIndex();
        EXPECT_TRUE(IndexUsable);
        ASSERT_EQ(MessageRecorder::shown.size(), 2u);
        EXPECT_EQ(MessageRecorder::shown[0].text, INDEX_NOT_FOUND_TEXT);
        EXPECT_EQ(MessageRecorder::shown[1].text, INDEX_COMPILED_TEXT);
        EXPECT_EQ(m_directory.Read("poems.idx"), WholeIndex(collection));
    }
};

TEST_F(IndexFileTest, AnIndexThatCannotBeWrittenWholeIsReportedAndNotLeftBehind)
{
    const std::string collection = ManyPoems();
    const std::string folder = m_directory.Path("");
    struct Case {
        const char* name;
        std::function<void(const std::string& index)> prepare;
        std::function<void()> check;
        std::function<void(const std::string& index)> mend;
        // What stays in the index's place.
        fs::file_type left;
    };
    const Case cases[] = {
        {"a limit on the file size", nullptr,
         [] {
             FileSizeLimit limit(1024);
             CheckIndex();
         },
         nullptr, fs::file_type::not_found},
        {"a link to a full device", [](const std::string& index) { fs::create_symlink("/dev/full", index); },
         [] { CheckIndex(); }, [](const std::string& index) { fs::remove(index); }, fs::file_type::symlink},
        {"a folder in its place", [](const std::string& index) { fs::create_directory(index); },
         [] { CheckIndex(); }, [](const std::string& index) { fs::remove(index); }, fs::file_type::directory},
        // Nobody reads or writes at the pipe's other end: neither the read nor the write may wait.
        {"a named pipe in its place", [](const std::string& index) { ASSERT_EQ(mkfifo(index.c_str(), 0644), 0); },
         [] { CheckIndex(); }, [](const std::string& index) { fs::remove(index); }, fs::file_type::fifo},
        {"a link to a named pipe",
         [folder](const std::string& index) {
             ASSERT_EQ(mkfifo((folder + "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", index);
         },
         [] { CheckIndex(); },
         [folder](const std::string& index) {
             EXPECT_EQ(fs::status(index).type(), fs::file_type::fifo);
             fs::remove(index);
             fs::remove(folder + "pipe");
         },
         fs::file_type::symlink},
    };
    m_directory.Write("poems.dat", collection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder::Reset();
        PoemCount = 0;
        if (c.prepare)
            c.prepare(IndexName());
        const std::set<std::string> before = Names(folder);
        c.check();
        std::vector<std::string> texts;
        for (const ShownMessage& box : MessageRecorder::shown)
            texts.push_back(box.text.utf8_string());
        ExpectNotCreated(texts, IndexUsable);
        EXPECT_EQ(MessageRecorder::shown.back().caption, ERROR_CAPTION);
        EXPECT_EQ(fs::symlink_status(IndexName()).type(), c.left);
        EXPECT_EQ(Names(folder), before);
        if (c.mend)
            c.mend(IndexName());
        ExpectNextStartBuildsItWhole(collection);
        fs::remove(IndexName());
    }
}

TEST_F(IndexFileTest, AFolderThatTakesNoNewFiles)
{
    // The collection elsewhere, the index in a folder that may be read but not written.
    const std::string collection = ManyPoems();
    m_directory.Write("poems.dat", collection);
    fs::create_directory(m_directory.Path("shut"));
    IndexStem = m_directory.Path("shut/poems");
    const std::string index = IndexStem + ".idx";
    const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(m_directory.Path(""), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        const char* name;
        // The content of an index that anyone may write, or none.
        const char* before;
        rlim_t sizeLimit;
        bool created;
        // What the index file holds afterwards, or none.
        std::string after;
    };
    const Case cases[] = {
        {"no index yet", nullptr, RLIM_INFINITY, false, ""},
        {"an empty index, rewritten in its place", "0\n", RLIM_INFINITY, true, WholeIndex(collection)},
        {"an empty index that a size limit cuts", "0\n", 1024, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(m_directory.Path("shut"), fs::perms::owner_all);
        fs::remove(index);
        if (c.before) {
            m_directory.Write("shut/poems.idx", c.before);
            fs::permissions(index, fs::perms::all);
        }
        fs::permissions(m_directory.Path("shut"), readable);

        const Outcome outcome = CheckIndexAsAnOrdinaryUser(c.sizeLimit);
        EXPECT_EQ(outcome.usable, c.created);
        ASSERT_EQ(outcome.texts.size(), 2u);
        EXPECT_EQ(outcome.texts[0], INDEX_NOT_FOUND_TEXT);
        EXPECT_EQ(outcome.texts[1], c.created ? INDEX_COMPILED_TEXT : FormatWithName(INDEX_NOT_CREATED_TEXT, index));
        EXPECT_EQ(Names(m_directory.Path("shut")), c.before ? std::set<std::string>{"poems.idx"} : std::set<std::string>{});
        if (c.before) {
            EXPECT_EQ(m_directory.Read("shut/poems.idx"), c.after);
        }
    }
    fs::permissions(m_directory.Path("shut"), fs::perms::owner_all);
}

// An index the user may not write stays as it is, as every start says; a new one in its place would
// take away the protection (or, from a file that may not even be read, be rewritten unreadable).
TEST_F(IndexFileTest, AnIndexTheUserMayNotWriteIsLeftAlone)
{
    m_directory.Write("poems.dat", ManyPoems());
    fs::permissions(m_directory.Path(""), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // A folder that takes new files from anyone: only the index's own permissions stand in the way.
    fs::create_directory(m_directory.Path("open"));
    fs::permissions(m_directory.Path("open"), fs::perms::all);
    IndexStem = m_directory.Path("open/poems");
    const std::string index = IndexStem + ".idx";
    const std::string kept = m_directory.Path("open/kept.idx");
    struct Case {
        const char* name;
        // The file at the end of the links: poems.idx itself, or kept.idx behind a link.
        bool linked;
        fs::perms perms;
    };
    const Case cases[] = {
        {"read only", false, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"no permissions at all", false, fs::perms::none},
        {"read only behind a link", true, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(index);
        fs::remove(kept);
        const std::string file = c.linked ? kept : index;
        // An empty index, which a start rebuilds when it can.
        std::ofstream(file) << "0\n";
        if (c.linked)
            fs::create_symlink("kept.idx", index);
        // The user's own file, which the user made read-only.
        if (geteuid() == 0 && chown(file.c_str(), NOBODY, NOBODY) != 0)
            GTEST_SKIP() << "the index cannot be given to an ordinary user";
        fs::permissions(file, c.perms);
        const std::set<std::string> before = Names(m_directory.Path("open"));

        const Outcome outcome = CheckIndexAsAnOrdinaryUser(RLIM_INFINITY);
        if (outcome.privileged)
            GTEST_SKIP() << "the check cannot run as an ordinary user, and root may write anything";
        EXPECT_FALSE(outcome.usable);
        ASSERT_EQ(outcome.texts.size(), 2u);
        EXPECT_EQ(outcome.texts[0], INDEX_NOT_FOUND_TEXT);
        EXPECT_EQ(outcome.texts[1], FormatWithName(INDEX_NOT_CREATED_TEXT, index));
        EXPECT_EQ(fs::is_symlink(index), c.linked);
        EXPECT_EQ(fs::status(file).permissions(), c.perms);
        fs::permissions(file, fs::perms::owner_read);
        EXPECT_EQ(m_directory.Read(c.linked ? "open/kept.idx" : "open/poems.idx"), "0\n");
        EXPECT_EQ(Names(m_directory.Path("open")), before);
    }
}

TEST_F(IndexFileTest, TheIndexKeepsItsLinkAndItsPermissions)
{
    const std::string collection = "one\n#\ntwo\n";
    m_directory.Write("poems.dat", collection);
    fs::create_directory(m_directory.Path("elsewhere"));
    const std::string elsewhere = m_directory.Path("elsewhere/kept.idx");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        // Where the index ends up, and its permissions.
        std::string file;
        fs::perms perms;
    };
    const Case cases[] = {
        {"a new file, as the file creation mask allows", [] {}, IndexName(),
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"an empty index with permissions of its own",
         [this] {
             m_directory.Write("poems.idx", "0\n");
             fs::permissions(IndexName(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
         },
         IndexName(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
        {"a link to an empty index elsewhere",
         [&] {
             std::ofstream(elsewhere) << "0\n";
             fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink("elsewhere/kept.idx", IndexName());
         },
         elsewhere, fs::perms::owner_read | fs::perms::owner_write},
        {"a link to nothing yet", [&] { fs::create_symlink(elsewhere, IndexName()); }, elsewhere,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    const mode_t mask = umask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(IndexName());
        fs::remove(elsewhere);
        c.prepare();
        const std::set<std::string> before = Names(m_directory.Path(""));
        MessageRecorder::Reset();
        CheckIndex();
        EXPECT_TRUE(IndexUsable);
        EXPECT_EQ(MessageRecorder::shown.back().text, INDEX_COMPILED_TEXT);
        EXPECT_EQ(fs::is_symlink(IndexName()), c.file != IndexName());
        EXPECT_EQ(m_directory.Read("poems.idx"), WholeIndex(collection));
        EXPECT_EQ(fs::status(c.file).permissions(), c.perms);
        // Nothing but the index itself is left beside it.
        std::set<std::string> expected = before;
        expected.insert("poems.idx");
        EXPECT_EQ(Names(m_directory.Path("")), expected);
        EXPECT_EQ(Names(m_directory.Path("elsewhere")),
                  c.file == elsewhere ? std::set<std::string>{"kept.idx"} : std::set<std::string>{});
    }
    umask(mask);
}

// A collection that opens but cannot be read: a folder of that name.
TEST_F(IndexFileTest, ACollectionThatCannotBeReadIsNotTakenForAnEmptyOne)
{
    fs::create_directory(m_directory.Path("poems.dat"));
    const std::string missing = FormatWithName(DATA_FILE_MISSING_TEXT, m_stem + ".dat");

    EXPECT_FALSE(CompileIndex());
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, missing);
    EXPECT_EQ(MessageRecorder::shown[0].caption, ERROR_CAPTION);
    EXPECT_FALSE(m_directory.Exists("poems.idx"));

    MessageRecorder::Reset();
    std::strcpy(PoemText, "kept\r\n");
    EXPECT_FALSE(LoadPoem(m_stem, 0));
    EXPECT_STREQ(PoemText, "kept\r\n");
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, FormatWithName(POEM_FILE_MISSING_TEXT, m_stem + ".dat"));

    MessageRecorder::Reset();
    SearchString = "rose";
    EXPECT_EQ(SearchFile(), SEARCH_FILE_MISSING);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, missing);
}

} // namespace
