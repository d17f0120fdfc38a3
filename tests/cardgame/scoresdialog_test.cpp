// The scores dialog: the table text, its layout, how it ends and where the text is drawn.
#include "messagebox.h"
#include "messagerecorder.h"
#include "scorefiles.h"
#include "scoresdialog.h"
#include "scorestore.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

class ScoresDialogTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override
    {
        m_appName = FreshScoreFileName();
        m_store = std::make_unique<ScoreStore>(m_appName);
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        PumpEvents();
        m_store.reset();
    }

    ScoresDialog& Make()
    {
        m_dialog = new ScoresDialog(nullptr, m_store.get());
        return *m_dialog;
    }

    ScoresView* View() const
    {
        for (wxWindow* child : m_dialog->GetChildren()) {
            if (ScoresView* view = dynamic_cast<ScoresView*>(child))
                return view;
        }
        return nullptr;
    }

    wxButton* OkButton() const { return dynamic_cast<wxButton*>(m_dialog->FindWindow(wxID_OK)); }

    wxString m_appName;
    std::unique_ptr<ScoreStore> m_store;
    ScoresDialog* m_dialog = nullptr;
};

TEST_F(ScoresDialogTest, TheTableListsEveryPlayerWithTheAverageScore)
{
    // Averages: 10/3 -> 3, 11/3 -> 4, 9/2 -> 5 (a half goes up), no games -> 0.
    m_store->WriteScore("dave", 1, 2, 9);
    m_store->WriteScore("carol", 2, 3, 11);
    m_store->WriteScore("Bob", 1, 3, 10);
    m_store->WriteScore("alice", 0, 0, 0);
    m_store->WriteScore("erin", 0, 0, 7);
    Make();
    EXPECT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\n"
                                 "alice\t0\t0\t0\n"
                                 "Bob\t1\t3\t3\n"
                                 "carol\t2\t3\t4\n"
                                 "dave\t1\t2\t5\n"
                                 "erin\t0\t0\t0\n");
    EXPECT_EQ(m_store->GetLastPlayer(), "erin");
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(ScoresDialogTest, PlayersComeAsTypedAlphabeticallyWithoutRegardToCase)
{
    // The file holds "a/b" as "a@2Fb" and ".." as "@2E@2E": the list must not follow those.
    int n = 0;
    for (const wxString& name : wxSplit("a0|zebra|a/b|Zed|B|..|a.b", '|')) {
        ++n;
        m_store->WriteScore(name, 0, 1, n);
    }
    m_store.reset();
    m_store = std::make_unique<ScoreStore>(m_appName);
    Make();
    EXPECT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\n"
                                 "..\t0\t1\t6\n"
                                 "a.b\t0\t1\t7\n"
                                 "a/b\t0\t1\t3\n"
                                 "a0\t0\t1\t1\n"
                                 "B\t0\t1\t5\n"
                                 "zebra\t0\t1\t2\n"
                                 "Zed\t0\t1\t4\n");
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(ScoresDialogTest, AveragesOfTotalsNearTheLargestIntAreExact)
{
    struct Case {
        const char* name;
        int games, total;
        const char* average;
    };
    const Case cases[] = {
        {"p1", 1, INT_MAX, "2147483647"},
        {"p2", 2, INT_MAX, "1073741824"},
        {"p3", 3, INT_MAX - 1, "715827882"},
        {"p4", 1, 1 << 30, "1073741824"},
    };
    wxString expected = "Player\tWins\tGames\tScore\n";
    for (const Case& c : cases) {
        m_store->WriteScore(c.name, 0, c.games, c.total);
        expected << c.name << "\t0\t" << c.games << '\t' << c.average << '\n';
    }
    Make();
    EXPECT_EQ(View()->GetText(), expected);
}

TEST_F(ScoresDialogTest, AnEmptyFileGivesTheHeaderAlone)
{
    Make();
    EXPECT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\n");
}

TEST_F(ScoresDialogTest, ACorruptedRecordIsReportedAndListedAsZeros)
{
    m_store.reset();
    WriteScoreFile(m_appName, "[Players/Ann]\nScore=50\nGames=5\nWins=2\nCheck=1\n");
    m_store = std::make_unique<ScoreStore>(m_appName);
    Make();
    ASSERT_EQ(MessageRecorder::shown.size(), 1u);
    EXPECT_EQ(MessageRecorder::shown[0].text, "Score file corrupted");
    EXPECT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\nAnn\t0\t0\t0\n");
}

TEST_F(ScoresDialogTest, HasTitleSizeAndLayout)
{
    ScoresDialog& dialog = Make();
    EXPECT_EQ(dialog.GetTitle(), "Scores");
    EXPECT_EQ(dialog.GetSize(), wxSize(310, 200));
    EXPECT_FALSE(dialog.IsShown());

    const wxSize client = dialog.GetClientSize();
    ASSERT_NE(OkButton(), nullptr);
    EXPECT_EQ(OkButton()->GetLabel(), "OK");
    const wxRect ok = OkButton()->GetRect();
    const wxRect list = View()->GetRect();
    EXPECT_EQ(ok.GetLeft(), 10);
    EXPECT_EQ(ok.GetBottom() + 1, client.y - 10);
    EXPECT_EQ(list.GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(list.GetRight() + 1, client.x - 10);
    EXPECT_EQ(list.GetBottom() + 1, ok.GetTop() - 10);
}

TEST_F(ScoresDialogTest, DisplayReturnsAfterOkOrAClose)
{
    ScoresDialog& dialog = Make();
    dialog.CallAfter([this] {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(OkButton());
        OkButton()->ProcessWindowEvent(click);
    });
    dialog.Display();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog.IsModal());

    dialog.SetReturnCode(0);
    dialog.CallAfter([this] { m_dialog->Close(); });
    dialog.Display();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog.IsModal());

    dialog.Close();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
}

// Columns of a drawn line band that hold ink.
std::vector<bool> InkColumns(const wxImage& image, int top, int bottom)
{
    std::vector<bool> ink(image.GetWidth(), false);
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = top; y < bottom && y < image.GetHeight(); ++y) {
            if (image.GetRed(x, y) < 128)
                ink[x] = true;
        }
    }
    return ink;
}

TEST_F(ScoresDialogTest, CellsAreDrawnWholeAtTheirTabStops)
{
    const wxString unicode = wxString::FromUTF8("\xC3\x9Cn\xC3\xAF" "code");
    const wxString longName(300, 'x');
    m_store->WriteScore(unicode, 7, 12, 130);
    m_store->WriteScore(longName, 1, 1, 1);
    Make();
    ASSERT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\n" + longName + "\t1\t1\t1\n" + unicode + "\t7\t12\t11\n");

    const int width = 4000;
    wxBitmap bitmap(width, 80, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    View()->OnDraw(dc);

    const int stops[] = {5, 100, 150, 200};
    const wxCoord lineHeight = dc.GetTextExtent("Testing").y;
    std::vector<std::vector<std::pair<int, int>>> spans;
    for (const wxString& line : wxSplit(View()->GetText().BeforeLast('\n'), '\n')) {
        std::vector<std::pair<int, int>> lineSpans;
        const wxArrayString cells = wxSplit(line, '\t');
        for (size_t i = 0; i < cells.size(); ++i)
            lineSpans.push_back({stops[i], stops[i] + dc.GetTextExtent(cells[i]).x});
        spans.push_back(lineSpans);
    }
    ASSERT_LT(5 + dc.GetTextExtent(longName).x, width);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();

    for (size_t row = 0; row < spans.size(); ++row) {
        SCOPED_TRACE(row);
        const std::vector<bool> ink = InkColumns(image, int(row) * lineHeight, int(row + 1) * lineHeight);
        for (int x = 0; x < width; ++x) {
            bool inside = false;
            for (const auto& span : spans[row])
                inside = inside || (x >= span.first - 1 && x <= span.second + 1);
            if (ink[x]) {
                EXPECT_TRUE(inside) << "ink outside the cells at x = " << x;
            }
        }
        // Ink at both ends of every cell: drawn at its stop, and whole.
        for (const auto& span : spans[row]) {
            bool starts = false;
            bool ends = false;
            for (int x = span.first - 1; x <= span.first + 2; ++x)
                starts = starts || ink[x];
            for (int x = span.second - 4; x <= span.second + 1; ++x)
                ends = ends || ink[x];
            EXPECT_TRUE(starts) << "no ink at the stop " << span.first;
            EXPECT_TRUE(ends) << "cell from " << span.first << " cut before " << span.second;
        }
    }
}

} // namespace
