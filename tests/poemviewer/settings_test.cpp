// The three settings: what is read, what is ignored, and what they change at start-up.
#include "filenames.h"
#include "homebytes.h"
#include "page.h"
#include "poemapp.h"
#include "poemframe.h"
#include "settings.h"
#include "viewerfixture.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string SettingsPath()
{
    // fn_str gives the name in the file system's encoding, so the standard streams open the same
    // file the viewer reads.
    return std::string(SettingsFileName().fn_str());
}

void WriteSettings(const std::string& content)
{
    std::ofstream(SettingsPath(), std::ios::binary) << content;
}

std::string ReadSettings()
{
    std::ifstream file(SettingsPath(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

class SettingsTest : public ViewerTest {
protected:
    void TearDown() override
    {
        // A settings file left behind would change the start-up of later tests.
        std::filesystem::remove(SettingsPath());
        ViewerTest::TearDown();
    }
};

// Restores the application name that the library took from argument 0.
class AppNameChange {
public:
    explicit AppNameChange(const wxString& name)
        : m_previous(wxTheApp->GetAppName())
    {
        wxTheApp->SetAppName(name);
    }
    ~AppNameChange() { wxTheApp->SetAppName(m_previous); }

private:
    wxString m_previous;
};

TEST_F(SettingsTest, TheFileIsTheViewersOwnWhateverNameTheProgramWasStartedBy)
{
    for (const char* name : {"pennavel", "poemshow", "poemviewer_tests", ""}) {
        SCOPED_TRACE(name);
        AppNameChange started(name);
        // The name stays ".pennavel" in the home folder whatever the app name is, even an empty
        // one.
        EXPECT_EQ(SettingsFileName(), wxGetHomeDir() + "/.pennavel");

        std::ofstream(std::string(wxGetHomeDir().fn_str()) + "/.pennavel") << "[Lorvanic]\nX=40\nY=50\n";
        FrameX = 0;
        FrameY = 0;
        ReadPreferences();
        EXPECT_EQ(FrameX, 40);
        EXPECT_EQ(FrameY, 50);
    }
}

TEST_F(SettingsTest, TheFileIsReadInTheHomeFolderNamedByHomeWhateverItsBytes)
{
    const struct {
        const char* what;
        std::string folder;
    } cases[] = {
        {"UTF-8", "h\xC3\xB6me"},
        {"a Latin-1 byte", "h\xF6me"},
        {"a lone continuation byte", "h\x80me"},
        {"an overlong slash", "h\xC0\xAFme"},
        {"a character from the range that carries bytes", "h\xF4\x80\x83\xB6me"},
    };
    // Without this call, file names would be converted and some of the byte folders below could
    // not be reached.
    UseByteFileNames(); // as the program does at its start
    const std::string base = std::getenv("HOME");
    for (const auto& home : cases) {
        SCOPED_TRACE(home.what);
        const std::string folder = base + "/" + home.folder;
        std::filesystem::create_directory(folder);
        std::ofstream(folder + "/.pennavel") << "[Lorvanic]\nX=40\nY=50\n";
        FrameX = 0;
        FrameY = 0;
        {
            // ReadPreferences runs only while bytes is alive; the inner block ends it before the
            // checks and the removal.
            HomeBytes bytes(folder);
            ReadPreferences();
        }
        EXPECT_EQ(FrameX, 40);
        EXPECT_EQ(FrameY, 50);
        std::filesystem::remove_all(folder);
    }
}

TEST_F(SettingsTest, ReadsIntegersAndIgnoresEverythingElse)
{
    struct Case {
        const char* name;
        const char* file;
        int pointSize;
        int x;
        int y;
    };
    const std::string largest = "[Lorvanic]\nFontSize=" + std::to_string(LARGEST_POINT_SIZE) + "\n";
    const std::string beyond = "[Lorvanic]\nFontSize=" + std::to_string(LARGEST_POINT_SIZE + 1) + "\n";
    // A size is taken only from 1 to LARGEST_POINT_SIZE; 0, negative, too large or overflowing
    // values keep 12, while other keys in the same file are still read ("size 0" still sets X to
    // 5). Values must be whole integers, spaces around key and value are ignored, and only keys in
    // the [Lorvanic] section count.
    const Case cases[] = {
        {"size 1", "[Lorvanic]\nFontSize=1\n", 1, 0, 0},
        {"size 2", "[Lorvanic]\nFontSize=2\n", 2, 0, 0},
        {"the largest size", largest.c_str(), LARGEST_POINT_SIZE, 0, 0},
        {"size 0", "[Lorvanic]\nFontSize=0\nX=5\n", 12, 5, 0},
        {"a negative size", "[Lorvanic]\nFontSize=-3\n", 12, 0, 0},
        {"beyond the largest size", beyond.c_str(), 12, 0, 0},
        {"a size far too large", "[Lorvanic]\nFontSize=3000\n", 12, 0, 0},
        {"the largest integer", "[Lorvanic]\nFontSize=2147483647\nY=6\n", 12, 0, 6},
        {"no file", nullptr, 12, 0, 0},
        {"all three", "[Lorvanic]\nFontSize=20\nX=40\nY=50\n", 20, 40, 50},
        {"one key", "[Lorvanic]\nY=-7\n", 12, 0, -7},
        {"other section", "[Other]\nFontSize=20\nX=40\n", 12, 0, 0},
        {"keys outside any section", "FontSize=20\nX=40\n", 12, 0, 0},
        {"not integers", "[Lorvanic]\nFontSize=big\nX=4.5\nY=50px\n", 12, 0, 0},
        {"empty values", "[Lorvanic]\nFontSize=\nX=\n", 12, 0, 0},
        {"too large for an integer", "[Lorvanic]\nFontSize=99999999999\nX=3\n", 12, 3, 0},
        {"spaces around", "[Lorvanic]\n  FontSize = 9  \nX= -3\n", 9, -3, 0},
        {"not an INI file", "\x01\x02 binary\n[[[\n", 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsPath());
        if (c.file)
            WriteSettings(c.file);
        // These globals outlive each read, so they are reset before every case.
        PointSize = DEFAULT_POINT_SIZE;
        FrameX = 0;
        FrameY = 0;
        ReadPreferences();
        EXPECT_EQ(PointSize, c.pointSize);
        EXPECT_EQ(FrameX, c.x);
        EXPECT_EQ(FrameY, c.y);
        // Reading never creates the file, and it leaves an existing file byte for byte as it was.
        EXPECT_EQ(std::filesystem::exists(SettingsPath()), c.file != nullptr);
        if (c.file) {
            EXPECT_EQ(ReadSettings(), c.file);
        }
    }
}

TEST_F(SettingsTest, WithoutSettingsTheFrameOpensAtTheCornerWith12PointText)
{
    Start("line\n");
    EXPECT_EQ(PointSize, 12);
    EXPECT_EQ(TheFrame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(NormalFont->GetPointSize(), 12);
}

TEST_F(SettingsTest, StoredSettingsPlaceTheFrameAndCountTheNextTextSize)
{
    WriteSettings("[Lorvanic]\nFontSize=20\nX=40\nY=50\n");
    Start("line\n");
    EXPECT_EQ(TheFrame->GetPosition(), wxPoint(40, 50));
    EXPECT_EQ(NormalFont->GetPointSize(), 20);
    EXPECT_EQ(BoldFont->GetPointSize(), 20);
    EXPECT_EQ(ItalicFont->GetPointSize(), 20);

    // The text-size command counts from the stored 20, and all three fonts follow.
    Command(ID_POEM_BIGGER);
    EXPECT_EQ(PointSize, 21);
    EXPECT_EQ(NormalFont->GetPointSize(), 21);
    EXPECT_EQ(BoldFont->GetPointSize(), 21);
    EXPECT_EQ(ItalicFont->GetPointSize(), 21);
}

TEST_F(SettingsTest, TheFirstPageIsDrawnAtTheStoredSize)
{
    const std::string poem = "@T A title\n@A An author\nA line of the poem\n";
    // The three sizes cover shrinking from 12 down to 2 and growing up to 20 and 40.
    for (int size : {2, 20, 40}) {
        SCOPED_TRACE(size);
        // The same page at that size, reached with the text-size commands from the default size.
        std::filesystem::remove(SettingsPath());
        // PointSize is a global that survives Stop, so it is reset before each start.
        PointSize = DEFAULT_POINT_SIZE;
        Start(poem);
        const wxSize atDefault = PageBitmap->GetSize();
        for (int step = DEFAULT_POINT_SIZE; step < size; ++step)
            Command(ID_POEM_BIGGER);
        for (int step = DEFAULT_POINT_SIZE; step > size; --step)
            Command(ID_POEM_SMALLER);
        const wxImage reached = PageBitmap->ConvertToImage();
        Stop();

        WriteSettings("[Lorvanic]\nFontSize=" + std::to_string(size) + "\n");
        PointSize = DEFAULT_POINT_SIZE;
        Start(poem);
        EXPECT_EQ(PointSize, size);
        EXPECT_EQ(NormalFont->GetPointSize(), size);
        const wxImage first = PageBitmap->ConvertToImage();
        // A differing size proves that the stored size reached the layout of the first page.
        EXPECT_NE(first.GetSize(), atDefault);
        ASSERT_EQ(first.GetSize(), reached.GetSize());
        EXPECT_EQ(TheFrame->GetClientSize(), first.GetSize());
        // wxImage data holds three bytes per pixel, so this compares every pixel of the two pages.
        EXPECT_EQ(std::memcmp(first.GetData(), reached.GetData(), size_t(first.GetWidth()) * first.GetHeight() * 3), 0);
        Stop();
    }
}

TEST_F(SettingsTest, AStoredSizeOutOfRangeLeavesTwelvePointsToCountFrom)
{
    for (const char* size : {"-3", "0", "3000", "2147483647"}) {
        SCOPED_TRACE(size);
        WriteSettings(std::string("[Lorvanic]\nFontSize=") + size + "\n");
        PointSize = DEFAULT_POINT_SIZE;
        Start("line\n");
        Command(ID_POEM_BIGGER);
        // An out-of-range stored size leaves the default of 12, so one step up gives 13.
        EXPECT_EQ(PointSize, 13);
        EXPECT_EQ(NormalFont->GetPointSize(), 13);
        Stop();
    }
}

TEST_F(SettingsTest, AStoredSizeIsWhereSmallerTextCountsFrom)
{
    WriteSettings("[Lorvanic]\nFontSize=20\n");
    Start("line\n");
    Command(ID_POEM_SMALLER);
    EXPECT_EQ(NormalFont->GetPointSize(), 19);
}

} // namespace
