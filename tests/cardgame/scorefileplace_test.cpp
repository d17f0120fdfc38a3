// The score store with something other than a plain file at the end of the score file's links.
#include "messagebox.h"
#include "messagerecorder.h"
#include "scorefiles.h"
#include "scorestore.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

enum class Node { NAMED_PIPE, SOCKET, BLOCK_DEVICE, NULL_DEVICE, FULL_DEVICE, ZERO_DEVICE };

// The device nodes: the memory devices, and a block device number kept for local use, so that
// nothing real stands behind the node made with it.
struct DeviceNode {
    Node node;
    mode_t kind;
    dev_t number;
};
const DeviceNode DEVICE_NODES[] = {
    {Node::BLOCK_DEVICE, S_IFBLK, makedev(240, 0)},
    {Node::NULL_DEVICE, S_IFCHR, makedev(1, 3)},
    {Node::FULL_DEVICE, S_IFCHR, makedev(1, 7)},
    {Node::ZERO_DEVICE, S_IFCHR, makedev(1, 5)},
};

// Makes the node; an empty string when it stands, otherwise why it could not be made.
std::string MakeNode(Node node, const wxString& path)
{
    const std::string name = path.utf8_string();
    int result = 0;
    switch (node) {
    case Node::NAMED_PIPE:
        result = mkfifo(name.c_str(), 0600);
        break;
    case Node::SOCKET: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= sizeof address.sun_path)
            return "the socket's path is too long";
        std::strcpy(address.sun_path, name.c_str());
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        result = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        close(listener);
        break;
    }
    default:
        for (const DeviceNode& device : DEVICE_NODES) {
            if (device.node == node)
                result = mknod(name.c_str(), device.kind | 0666, device.number);
        }
        break;
    }
    return result == 0 ? std::string() : std::strerror(errno);
}

bool NeedsRoot(Node node)
{
    return node != Node::NAMED_PIPE && node != Node::SOCKET;
}

// The node's kind and device number, which a replacement would not keep.
struct NodeSeen {
    mode_t kind;
    dev_t device;
};

bool operator==(const NodeSeen& a, const NodeSeen& b)
{
    return a.kind == b.kind && a.device == b.device;
}

std::ostream& operator<<(std::ostream& out, const NodeSeen& seen)
{
    return out << "kind " << std::oct << seen.kind << std::dec << ", device " << major(seen.device) << ","
               << minor(seen.device);
}

NodeSeen SeenAt(const wxString& path)
{
    struct stat status {};
    if (lstat(path.fn_str(), &status) != 0)
        return {0, 0};
    return {mode_t(status.st_mode & S_IFMT), S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? status.st_rdev : 0};
}

std::string LinkText(const wxString& path)
{
    char text[PATH_MAX] = {};
    const ssize_t length = readlink(path.fn_str(), text, sizeof text - 1);
    return length > 0 ? std::string(text, size_t(length)) : std::string();
}

enum class Place { IN_THE_FILES_PLACE, ABSOLUTE_LINK, RELATIVE_LINK };

class ScoreFilePlaceTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override { m_appName = FreshScoreFileName(); }

    // A home folder of the case's own with the node in "nodes/node", and the score file in its
    // place or linked to it. Returns why the node could not be made, or an empty string.
    std::string MakeHome(Node node, Place place)
    {
        m_home = wxString::Format("%s/%s-home-%d", wxGetHomeDir(), m_appName, ++m_homes);
        m_node = m_home + "/nodes/node";
        m_scoreFile = m_home + "/" + m_appName;
        if (!wxMkdir(m_home) || !wxMkdir(m_home + "/nodes"))
            return "the case's folders could not be made";
        if (place == Place::IN_THE_FILES_PLACE)
            m_node = m_scoreFile;
        const std::string why = MakeNode(node, m_node);
        if (!why.empty() || place == Place::IN_THE_FILES_PLACE)
            return why;
        const wxString text = place == Place::RELATIVE_LINK ? wxString("nodes/node") : m_node;
        return symlink(text.fn_str(), m_scoreFile.fn_str()) == 0 ? std::string() : std::strerror(errno);
    }

    // A session as the program runs one: the player prompt, the player's record read, a game
    // abandoned and saved, and the close that writes the file.
    void PlayASession()
    {
        ScopedHome home(m_home);
        auto store = std::make_unique<ScoreStore>(m_appName);
        wxArrayString names;
        store->GetPlayerNames(names);
        EXPECT_TRUE(names.empty()) << "nothing is read from the node";
        store->GetLastPlayer();
        const Record record = Read(*store, "Alice");
        EXPECT_EQ(record, (Record{0, 0, 0}));
        store->WriteScore("Alice", record.wins, record.games + 1, record.score);
        store.reset();
    }

    void ExpectTheWarning()
    {
        ASSERT_EQ(MessageRecorder::shown.size(), 1u);
        EXPECT_EQ(MessageRecorder::shown[0].text,
                  "The score file could not be written:\n" + m_scoreFile + "\nThe scores of this session are lost.");
    }

    wxString m_appName;
    wxString m_home;
    wxString m_node;
    wxString m_scoreFile;
    int m_homes = 0;
};

const Place PLACES[] = {Place::IN_THE_FILES_PLACE, Place::ABSOLUTE_LINK, Place::RELATIVE_LINK};
const char* const PLACE_NAMES[] = {"in the file's place", "through an absolute link", "through a relative link"};

TEST_F(ScoreFilePlaceTest, ANodeThatTakesNoFileIsNeitherOpenedNorReplaced)
{
    struct Case {
        const char* what;
        Node node;
    };
    // A named pipe with no reader would hold up a game that opened it, at start-up or at the close:
    // this test ends only if neither happens.
    const Case cases[] = {
        {"a named pipe", Node::NAMED_PIPE},
        {"a socket", Node::SOCKET},
        {"a block device", Node::BLOCK_DEVICE},
    };
    for (const Case& c : cases) {
        for (size_t p = 0; p < std::size(PLACES); ++p) {
            SCOPED_TRACE(std::string(c.what) + " " + PLACE_NAMES[p]);
            MessageRecorder::Reset();
            const std::string why = MakeHome(c.node, PLACES[p]);
            if (!why.empty() && NeedsRoot(c.node) && geteuid() != 0)
                GTEST_SKIP() << "only root may make a device node, which the remaining cases need";
            ASSERT_EQ(why, "");
            const NodeSeen before = SeenAt(m_node);
            const wxArrayString folders[] = {FolderEntries(m_home), FolderEntries(m_home + "/nodes")};
            const std::string link = LinkText(m_scoreFile);

            PlayASession();

            ExpectTheWarning();
            EXPECT_EQ(SeenAt(m_node), before) << "the node stays as it was";
            EXPECT_EQ(FolderEntries(m_home), folders[0]) << "nothing is left beside it";
            EXPECT_EQ(FolderEntries(m_home + "/nodes"), folders[1]) << "nothing is left beside it";
            EXPECT_EQ(LinkText(m_scoreFile), link) << "the link stays";
        }
    }
}

TEST_F(ScoreFilePlaceTest, ACharacterDeviceTakesTheFileInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may make a device node, which this test needs";
    struct Case {
        const char* what;
        Node node;
        bool written;
    };
    const Case cases[] = {
        {"a device that swallows what it is given", Node::NULL_DEVICE, true},
        {"a device that reads without end", Node::ZERO_DEVICE, true},
        {"a device that is always full", Node::FULL_DEVICE, false},
    };
    for (const Case& c : cases) {
        for (size_t p = 0; p < std::size(PLACES); ++p) {
            SCOPED_TRACE(std::string(c.what) + " " + PLACE_NAMES[p]);
            MessageRecorder::Reset();
            const std::string why = MakeHome(c.node, PLACES[p]);
            if (!why.empty())
                GTEST_SKIP() << "the device node could not be made: " << why;
            const NodeSeen before = SeenAt(m_node);
            const wxArrayString folders[] = {FolderEntries(m_home), FolderEntries(m_home + "/nodes")};
            const std::string link = LinkText(m_scoreFile);

            PlayASession();

            if (c.written)
                EXPECT_TRUE(MessageRecorder::shown.empty());
            else
                ExpectTheWarning();
            EXPECT_EQ(SeenAt(m_node), before) << "the device stays a device";
            EXPECT_EQ(FolderEntries(m_home), folders[0]) << "nothing is left beside it";
            EXPECT_EQ(FolderEntries(m_home + "/nodes"), folders[1]) << "nothing is left beside it";
            EXPECT_EQ(LinkText(m_scoreFile), link) << "the link stays";
        }
    }
}

} // namespace
