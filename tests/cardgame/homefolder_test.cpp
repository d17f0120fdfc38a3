// The score file in a home folder whose name is any bytes, whatever the password file says.
#include "filenames.h"
#include "homebytes.h"
#include "messagebox.h"
#include "messagerecorder.h"
#include "scorefiles.h"
#include "scorestore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct HomeCase {
    const char* what;
    std::string folder;
};

const HomeCase HOME_CASES[] = {
    {"UTF-8", "h\xC3\xB6me"},
    {"a Latin-1 byte", "h\xF6me"},
    {"a lone continuation byte", "h\x80me"},
    {"a sequence cut short", "h\xE2\x82me"},
    {"an overlong slash", "h\xC0\xAFme"},
    {"a character from the range that carries bytes", "h\xF4\x80\x83\xB6me"},
};

class HomeFolderTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};
    // A file name of this process's own: a store that missed the home folder would have written it
    // into the password file's home, from where it goes again.
    const std::string m_name = "names-" + std::to_string(getpid()) + "-" + FreshScoreFileName().ToStdString();
    const std::string m_stray = std::string(getpwuid(getuid())->pw_dir) + "/" + m_name;

    // As the program does at its start.
    void SetUp() override { UseByteFileNames(); }
    void TearDown() override { std::filesystem::remove(m_stray); }
};

TEST_F(HomeFolderTest, TheScoreFileIsReadAndWrittenInTheHomeFolderNamedByHome)
{
    const std::string base = std::getenv("HOME");
    for (const HomeCase& home : HOME_CASES) {
        SCOPED_TRACE(home.what);
        const std::string folder = base + "/" + home.folder;
        const std::string path = folder + "/" + m_name;
        std::filesystem::create_directory(folder);
        std::ofstream(path, std::ios::binary) << "[Players/Alice]\n" << RecordLines("Alice", {2, 5, 100});
        {
            HomeBytes bytes(folder);
            ScoreStore store(m_name);
            EXPECT_EQ(Read(store, "Alice"), (Record{2, 5, 100}));
            store.WriteScore("Alice", 2, 6, 110);
        }
        EXPECT_NE(FileBytes(path).find(RecordLines("Alice", {2, 6, 110})), std::string::npos) << FileBytes(path);
        // The temporary file went where the score file is, and is gone.
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            entries.push_back(entry.path().filename().string());
        EXPECT_EQ(entries, std::vector<std::string>{m_name});
        EXPECT_FALSE(std::filesystem::exists(m_stray));
        EXPECT_TRUE(MessageRecorder::shown.empty());
        std::filesystem::remove_all(folder);
    }
}

} // namespace
