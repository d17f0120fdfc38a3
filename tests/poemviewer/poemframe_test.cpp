// Start-up, the popup menu and the frame's commands.
#include "collection.h"
#include "commandline.h"
#include "messagerecorder.h"
#include "page.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "viewerfixture.h"
#include "wxtest.h"

#include <wx/font.h>
#include <wx/menu.h>

namespace {

using PoemFrameTest = ViewerTest;

// A plain test, since working out the stem needs no viewer running.
TEST(StemTest, TheFirstArgumentNamesBothFiles)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* stem;
    };
    // With only the program's name, the stem is that name. Otherwise it is the first argument, and
    // later ones are ignored. Arguments made of any bytes must come back byte for byte.
    const Case cases[] = {
        {{"pennavel"}, "pennavel"},
        {{"pennavel", "verse"}, "verse"},
        {{"pennavel", "/some/where/verse", "ignored", "too"}, "/some/where/verse"},
        {{"pennavel", "p\xF6"}, "p\xF6"},
        {{"pennavel", "p\xC3\xB6"}, "p\xC3\xB6"},
        {{"pennavel", "\xED\xA0\x80\xF4\x90\x80\x80\xC0\x80\xFF"}, "\xED\xA0\x80\xF4\x90\x80\x80\xC0\x80\xFF"},
        {{"p\xE9nnavel", "x\x01\x7F\x80y"}, "x\x01\x7F\x80y"},
    };
    for (const Case& c : cases) {
        std::vector<char*> raw;
        for (const char* argument : c.arguments)
            raw.push_back(const_cast<char*>(argument));
        // ByteArguments carries each argument over into a wxChar string, and its array ends with a
        // null pointer, as checked below.
        wxChar** carried = ByteArguments(int(raw.size()), raw.data());
        wxArrayString arguments;
        for (size_t i = 0; i < raw.size(); ++i)
            arguments.Add(carried[i]);
        EXPECT_EQ(carried[raw.size()], nullptr);
        EXPECT_EQ(StemFromArguments(arguments), c.stem);
    }
}

TEST_F(PoemFrameTest, StartUpBuildsTheIndexAndShowsTheOnePoem)
{
    Start("@T Only\nline\n");
    EXPECT_EQ(IndexStem, m_stem);
    EXPECT_EQ(DataStem, m_stem);
    EXPECT_TRUE(IndexUsable);
    EXPECT_EQ(CurrentPoem, 0);
    EXPECT_STREQ(PoemText, "@T Only\r\nline\r\n");
    // No index exists yet at start-up, so exactly two messages appear, in this order: the index
    // was not found, then it was compiled.
    ASSERT_EQ(MessageRecorder::shown.size(), 2u);
    EXPECT_EQ(MessageRecorder::shown[0].text, INDEX_NOT_FOUND_TEXT);
    EXPECT_EQ(MessageRecorder::shown[1].text, INDEX_COMPILED_TEXT);

    EXPECT_EQ(TheFrame->GetTitle(), "Lorvanic");
    EXPECT_EQ(TheFrame->GetId(), ID_POEM_FRAME);
    // The frame can be neither resized nor maximised, and it has every bit of POEM_FRAME_STYLE.
    EXPECT_EQ(TheFrame->GetWindowStyleFlag() & (wxRESIZE_BORDER | wxMAXIMIZE_BOX), 0);
    EXPECT_EQ(TheFrame->GetWindowStyleFlag() & POEM_FRAME_STYLE, POEM_FRAME_STYLE);
    EXPECT_EQ(TheFrame->GetMenuBar(), nullptr);
    EXPECT_EQ(TheFrame->GetStatusBar(), nullptr);
    EXPECT_TRUE(TheFrame->IsShown());
    ASSERT_NE(TheFrame->GetCanvas(), nullptr);
    EXPECT_EQ(TheFrame->GetCanvas()->GetId(), ID_POEM_CANVAS);
    EXPECT_EQ(TheFrame->GetChildren().size(), 1u);
    ASSERT_NE(PageBitmap, nullptr);
    // The client area is the page plus PAGE_BORDER in each direction, and the canvas fills all of
    // it.
    EXPECT_EQ(TheFrame->GetClientSize(), wxSize(PageWidth + PAGE_BORDER, PageHeight + PAGE_BORDER));
    EXPECT_EQ(TheFrame->GetCanvas()->GetSize(), TheFrame->GetClientSize());
}

TEST_F(PoemFrameTest, WithoutACollectionTheViewerStillStarts)
{
    // With the text released, StartViewer runs with no collection. m_frame is set so that the
    // fixture can close the frame afterwards.
    ReleasePoemText();
    StartViewer(m_stem);
    m_frame = TheFrame;
    EXPECT_FALSE(IndexUsable);
    EXPECT_STREQ(PoemText, "");
    EXPECT_TRUE(TheFrame->IsShown());
    // Without any text the page is empty, so the client area is the border alone.
    EXPECT_EQ(TheFrame->GetClientSize(), wxSize(PAGE_BORDER, PAGE_BORDER));
}

TEST_F(PoemFrameTest, ThePopupMenuHoldsTheFourteenEntriesInOrder)
{
    Start("line\n");
    struct Entry {
        int id;
        const char* label;
    };
    const Entry entries[] = {
        {ID_POEM_NEXT, "Next poem/page"},
        {ID_POEM_PREVIOUS, "Previous page"},
        {wxID_SEPARATOR, ""},
        {ID_POEM_SEARCH, "Search"},
        {ID_POEM_NEXT_MATCH, "Next match"},
        {ID_POEM_COPY, "Copy to clipboard"},
        {ID_POEM_MINIMIZE, "Minimize"},
        {wxID_SEPARATOR, ""},
        {ID_POEM_BIGGER, "Bigger text"},
        {ID_POEM_SMALLER, "Smaller text"},
        {wxID_SEPARATOR, ""},
        {ID_POEM_ABOUT, "About Lorvanic"},
        {wxID_SEPARATOR, ""},
        {ID_POEM_EXIT, "Exit"},
    };
    ASSERT_NE(ThePopupMenu, nullptr);
    EXPECT_EQ(ThePopupMenu->GetTitle(), "");
    // Fourteen positions: ten commands and four separators. Separators are checked only by their
    // kind.
    ASSERT_EQ(ThePopupMenu->GetMenuItemCount(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const wxMenuItem* item = ThePopupMenu->FindItemByPosition(i);
        EXPECT_EQ(item->IsSeparator(), entries[i].id == wxID_SEPARATOR);
        if (item->IsSeparator())
            continue;
        EXPECT_EQ(item->GetId(), entries[i].id);
        EXPECT_EQ(item->GetItemLabel(), entries[i].label);
        EXPECT_EQ(item->GetHelp(), "");
        EXPECT_FALSE(item->IsCheckable());
    }
}

TEST_F(PoemFrameTest, AboutNamesTheVersion)
{
    Start("line\n");
    MessageRecorder::Reset();
    Command(ID_POEM_ABOUT);
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    const ShownMessage& box = MessageRecorder::shown[0];
    EXPECT_EQ(box.text, "Lorvanic Version 1.1");
    EXPECT_EQ(box.caption, "About Lorvanic");
    // The About box is a single OK box whose parent is the frame.
    EXPECT_EQ(box.style, wxOK);
    EXPECT_EQ(box.parent, TheFrame);
}

TEST_F(PoemFrameTest, CopyAndUnknownCommandsChangeNothing)
{
    Start("line\n");
    MessageRecorder::Reset();
    const int layouts = LayoutCount;
    const wxSize size = TheFrame->GetClientSize();
    Command(ID_POEM_COPY);
    // Neither command may lay the page out again, resize the frame or show a message.
    Command(107);
    EXPECT_EQ(LayoutCount, layouts);
    EXPECT_EQ(TheFrame->GetClientSize(), size);
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(PoemFrameTest, BiggerTextGrowsThePageUpToTheLargestSize)
{
    Start("a line of some length\n");
    // The loop expects the start size to be 12, since it begins at 13 (and the smaller-text test
    // at 11). Each BIGGER adds one point, widens the page and lays it out once. At
    // LARGEST_POINT_SIZE a further BIGGER changes neither the size nor the layout count.
    for (int size = 13; size <= LARGEST_POINT_SIZE; ++size) {
        const int width = PageWidth;
        const int layouts = LayoutCount;
        Command(ID_POEM_BIGGER);
        EXPECT_EQ(PointSize, size);
        EXPECT_EQ(NormalFont->GetPointSize(), size);
        EXPECT_GT(PageWidth, width);
        EXPECT_EQ(LayoutCount, layouts + 1);
    }
    const int layouts = LayoutCount;
    Command(ID_POEM_BIGGER);
    EXPECT_EQ(PointSize, LARGEST_POINT_SIZE);
    EXPECT_EQ(NormalFont->GetPointSize(), LARGEST_POINT_SIZE);
    EXPECT_EQ(LayoutCount, layouts);
}

TEST_F(PoemFrameTest, SmallerTextStopsAtTwoPointsWithoutANewLayout)
{
    Start("a line of some length\n");
    // Ten SMALLER steps take the size from 12 down to 2, with one layout each. A further step
    // leaves 2 and lays out nothing.
    for (int size = 11; size >= 2; --size) {
        const int layouts = LayoutCount;
        Command(ID_POEM_SMALLER);
        EXPECT_EQ(PointSize, size);
        EXPECT_EQ(NormalFont->GetPointSize(), size);
        EXPECT_EQ(LayoutCount, layouts + 1);
    }
    const int layouts = LayoutCount;
    Command(ID_POEM_SMALLER);
    EXPECT_EQ(PointSize, 2);
    EXPECT_EQ(LayoutCount, layouts);
}

TEST_F(PoemFrameTest, ExitAndCloseRequestsEndWithoutAQuestion)
{
    // Three ways to end: the Exit command, a Close request that is not forced, and key code 27,
    // the code of WXK_ESCAPE. Each must close the frame without a message box and free the popup
    // menu. StopViewer runs before the next round's Start.
    const int ways[] = {0, 1, 2};
    for (int way : ways) {
        SCOPED_TRACE(way);
        Start("line\n");
        MessageRecorder::Reset();
        if (way == 0)
            Command(ID_POEM_EXIT);
        else if (way == 1)
            EXPECT_TRUE(TheFrame->Close(false));
        else
            Key(27);
        EXPECT_TRUE(FrameClosed());
        PumpEvents();
        EXPECT_FALSE(m_frame);
        EXPECT_EQ(ThePopupMenu, nullptr);
        EXPECT_TRUE(MessageRecorder::shown.empty());
        StopViewer();
    }
}

TEST_F(PoemFrameTest, MinimizeLeavesThePageAsItWas)
{
    Start("line\n");
    const int layouts = LayoutCount;
    const wxSize size = TheFrame->GetClientSize();
    // Without a window manager under the test display the frame stays on screen.
    Command(ID_POEM_MINIMIZE);
    PumpEvents();
    // Minimising must neither lay the page out again nor change the client size.
    EXPECT_EQ(LayoutCount, layouts);
    EXPECT_EQ(TheFrame->GetClientSize(), size);
}

} // namespace
