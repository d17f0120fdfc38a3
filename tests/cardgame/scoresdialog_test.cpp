// The scores dialog: the table text, its layout, how it ends, where the text is drawn and how the
// list scrolls.
#include "messagebox.h"
#include "messagerecorder.h"
#include "modalrun.h"
#include "scorefiles.h"
#include "scoresdialog.h"
#include "scorestore.h"
#include "wxtest.h"
#include "xserver.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Tests for ScoresDialog and its ScoresView list. They cover the table text built from the store
// (its order, averages and corrupted records), the dialog's layout and how it ends, and the pixels
// the list draws, both on memory bitmaps and on the screen. SetUp gives each test a fresh score
// file and store. Make creates the dialog over that store, and TearDown destroys the dialog before
// it releases the store the dialog points to. The pixel checks predict each cell's x range with
// ListMeasure from TAB_STOPS and the list's font, then compare that range with the dark columns
// found by InkColumns and InkMismatch. Screen tests show the dialog modally through RunModally and
// drive the pointer and the wheel.
const int TAB_STOPS[] = {5, 100, 150, 200};
// Spans uses the count to leave the last cell uncut, because no stop follows it.
const size_t TAB_STOP_COUNT = sizeof(TAB_STOPS) / sizeof(TAB_STOPS[0]);
// The X server reports the wheel turned towards the user as button 5.
const int WHEEL_DOWN = 5;

// Measures text as the list draws it: with the list's font, on a context of its own.
class ListMeasure {
public:
    explicit ListMeasure(ScoresView* view)
        : m_bitmap(1, 1, 24)
        , m_dc(m_bitmap)
    {
        // The view draws once on this 1x1 context, so whatever font it selects there is the one
        // that later measurements use.
        view->OnDraw(m_dc);
    }
    wxCoord LineHeight() const { return m_dc.GetTextExtent("Testing").y; }
    wxCoord Width(const wxString& text) const { return m_dc.GetTextExtent(text).x; }

    // Where each cell of the line is seen: from its stop to its end, or to the next stop where it
    // is wider than its column.
    std::vector<std::pair<int, int>> Spans(const wxString& line) const
    {
        std::vector<std::pair<int, int>> spans;
        const wxArrayString cells = wxSplit(line, '\t');
        for (size_t i = 0; i < cells.size(); ++i) {
            // For example, "Player" 40 px wide at stop 5 gives the span (5, 45). A name 300 px
            // wide at stop 5 would end at 305, so it is cut back to the next stop, 100. The cell
            // at stop 200 is never cut.
            int end = TAB_STOPS[i] + Width(cells[i]);
            if (i + 1 < TAB_STOP_COUNT && end > TAB_STOPS[i + 1])
                end = TAB_STOPS[i + 1];
            spans.push_back({TAB_STOPS[i], end});
        }
        return spans;
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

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
        // Destroying a top-level window only schedules its deletion, so events are pumped to
        // finish it, and only then is the store it points to released.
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
        // The list is found by its type among the dialog's direct children; the result is nullptr
        // if there is none.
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
    // With no games, erin's 7 points still average 0.
    m_store->WriteScore("erin", 0, 0, 7);
    Make();
    EXPECT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\n"
                                 "alice\t0\t0\t0\n"
                                 "Bob\t1\t3\t3\n"
                                 "carol\t2\t3\t4\n"
                                 "dave\t1\t2\t5\n"
                                 "erin\t0\t0\t0\n");
    // Building the table must leave the last player as the last name written.
    EXPECT_EQ(m_store->GetLastPlayer(), "erin");
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(ScoresDialogTest, PlayersComeAsTypedAlphabeticallyWithoutRegardToCase)
{
    // The file holds "a/b" as "a@2Fb" and ".." as "@2E@2E": the list must not follow those.
    int n = 0;
    // Each name is written with one game and its position as total, so its Score column shows that
    // position, e.g. "a/b" shows 3. The expected order compares case-insensitively: "." sorts
    // before "/" and "/" before "0", which gives "..", "a.b", "a/b", "a0". "B" falls between "a0"
    // and "zebra", and "zebra" comes before "Zed" since b < d.
    for (const wxString& name : wxSplit("a0|zebra|a/b|Zed|B|..|a.b", '|')) {
        ++n;
        m_store->WriteScore(name, 0, 1, n);
    }
    // Reopening the store makes the dialog read the names back from the file, where they are kept
    // escaped.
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
    // Worked values: 2147483647/2 = 1073741823.5 rounds up to 1073741824, and 2147483646/3 =
    // 715827882 exactly.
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
    // The store is closed before the test writes the file and opened afterwards, so it reads the
    // test's text. Check=1 is not the record's check value, so Ann is reported and listed as
    // zeros.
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
    // GetBottom is the last pixel row, so adding 1 gives the edge. The button sits 10 px above the
    // client bottom, and the list fills from (10, 10) to 10 px from the right and 10 px above the
    // button.
    EXPECT_EQ(ok.GetBottom() + 1, client.y - 10);
    EXPECT_EQ(list.GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(list.GetRight() + 1, client.x - 10);
    EXPECT_EQ(list.GetBottom() + 1, ok.GetTop() - 10);
}

TEST_F(ScoresDialogTest, DisplayReturnsAfterOkOrAClose)
{
    ScoresDialog& dialog = Make();
    // The click runs from the event loop inside Display, and Display must then return with wxID_OK
    // and the dialog no longer modal.
    dialog.CallAfter([this] {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(OkButton());
        OkButton()->ProcessWindowEvent(click);
    });
    dialog.Display();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog.IsModal());

    // The code is reset to 0 so that the next wxID_OK can only come from the Close path.
    dialog.SetReturnCode(0);
    dialog.CallAfter([this] { m_dialog->Close(); });
    dialog.Display();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FALSE(dialog.IsModal());

    // Closing a dialog that is not shown still leaves wxID_OK.
    dialog.Close();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
}

// Columns of a drawn line band that hold ink.
std::vector<bool> InkColumns(const wxImage& image, int top, int bottom)
{
    // A pixel with red below 128 on the white background counts as ink. There is one flag per
    // column for rows top to bottom, with the bottom clamped to the image.
    std::vector<bool> ink(image.GetWidth(), false);
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = top; y < bottom && y < image.GetHeight(); ++y) {
            if (image.GetRed(x, y) < 128)
                ink[x] = true;
        }
    }
    return ink;
}

// Why a line's ink columns, drawn from x = left on, do not show its cells as their spans: each
// from its stop and up to its end, and nothing outside them. Empty when they do.
wxString InkMismatch(const std::vector<bool>& ink, int left, const std::vector<std::pair<int, int>>& spans)
{
    const auto inked = [&](int x) { return x >= 0 && x < int(ink.size()) && ink[x]; };
    for (int x = 0; x < int(ink.size()); ++x) {
        bool inside = false;
        for (const auto& span : spans)
            inside = inside || (x >= left + span.first - 1 && x <= left + span.second + 1);
        if (ink[x] && !inside)
            return wxString::Format("ink outside the cells at x = %d", x);
    }
    for (const auto& span : spans) {
        bool starts = false;
        bool ends = false;
        // The start must be inked within x 4 to 7 for stop 5, and the end within the four columns
        // just before it, 41 to 44 for end 45.
        for (int x = left + span.first - 1; x <= left + span.first + 2; ++x)
            starts = starts || inked(x);
        for (int x = left + span.second - 4; x < left + span.second; ++x)
            ends = ends || inked(x);
        if (!starts)
            return wxString::Format("no ink at the stop %d", span.first);
        if (!ends)
            return wxString::Format("the cell from %d stops short of %d", span.first, span.second);
    }
    return wxString();
}

TEST_F(ScoresDialogTest, CellsAreDrawnAtTheirTabStopsAndCutAtTheNext)
{
    const wxString unicode = wxString::FromUTF8("\xC3\x9Cn\xC3\xAF" "code");
    const wxString longName(300, 'x');
    m_store->WriteScore(unicode, 7, 12, 130);
    m_store->WriteScore(longName, 1, 1, 1);
    Make();
    // The long name sorts first. The other name's average is 130/12 = 10.83, which rounds to 11.
    ASSERT_EQ(View()->GetText(), "Player\tWins\tGames\tScore\n" + longName + "\t1\t1\t1\n" + unicode + "\t7\t12\t11\n");

    // A 4000 px white bitmap clips nothing of the table and makes dark pixels the drawn text.
    const int width = 4000;
    wxBitmap bitmap(width, 80, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    View()->OnDraw(dc);
    // The bitmap is released from the context before ConvertToImage reads it.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();

    const ListMeasure measure(View());
    const wxCoord lineHeight = measure.LineHeight();
    std::vector<std::vector<std::pair<int, int>>> spans;
    // BeforeLast drops the final newline, so wxSplit gives no empty last line.
    for (const wxString& line : wxSplit(View()->GetText().BeforeLast('\n'), '\n'))
        spans.push_back(measure.Spans(line));
    // Row 1 is the long name, and its first span must already be cut at stop 100 for this test to
    // check cutting.
    ASSERT_EQ(spans[1][0].second, TAB_STOPS[1]) << "the long name is not wider than its column";

    for (size_t row = 0; row < spans.size(); ++row) {
        // Lines are expected stacked one line height apart from y = 0, and drawn from x = 0.
        const std::vector<bool> ink = InkColumns(image, int(row) * lineHeight, int(row + 1) * lineHeight);
        const wxString mismatch = InkMismatch(ink, 0, spans[row]);
        EXPECT_TRUE(mismatch.empty()) << "line " << row << ": " << mismatch;
    }
}

// Shows the dialog modally as the Scores command does; whileShown runs once it stands painted.
void ShowModally(ScoresDialog& dialog, std::function<void()> whileShown)
{
    // The closer ends the modal loop with wxID_OK once whileShown has run.
    RunModally(dialog, std::move(whileShown), [](wxDialog& standing) { standing.EndModal(wxID_OK); });
}

// The list's client area as the screen shows it.
wxImage ShownList(ScoresView* view)
{
    // The client origin is turned into screen coordinates, and ScreenPart captures that rectangle.
    return ScreenPart(wxRect(view->ClientToScreen(wxPoint(0, 0)), view->GetClientSize()));
}

// Why the screen does not show the line of the table at row (0 the header) whole, as its spans;
// empty when it does.
wxString LineNotShown(ScoresView* view, const ListMeasure& measure, int row,
                      const std::vector<std::pair<int, int>>& spans)
{
    const wxCoord lineHeight = measure.LineHeight();
    // CalcScrolledPosition maps the line's logical y to where it shows. For example, row 14 at 15
    // px is logical 210; with the view scrolled down 150 px, it appears at 60.
    const wxPoint at = view->CalcScrolledPosition(wxPoint(0, row * lineHeight));
    const wxSize client = view->GetClientSize();
    // The whole line must lie inside the client area before its pixels are read.
    if (at.y < 0 || at.y + lineHeight > client.y)
        return wxString::Format("the line at %d is outside the list's %d pixels", at.y, client.y);
    return InkMismatch(InkColumns(ShownList(view), at.y, at.y + lineHeight), at.x, spans);
}

TEST_F(ScoresDialogTest, TheWheelBringsTheLastPlayerIntoView)
{
    // Far more players than the list has room for; the last one's line looks like no other.
    const int players = 14;
    // Names "a01" to "a13" plus the last one give table rows 1 to 14 after the header, so the last
    // line is row players.
    for (int n = 1; n < players; ++n)
        m_store->WriteScore(wxString::Format("a%02d", n), 0, 1, n);
    // 9 over 8 games averages 1.125, which shows as 1.
    const wxString lastLine = "zzzzzzzzzz\t7\t8\t1";
    m_store->WriteScore("zzzzzzzzzz", 7, 8, 9);
    Make();
    ASSERT_TRUE(View()->GetText().EndsWith("\n" + lastLine + "\n"));
    const ListMeasure measure(View());
    const std::vector<std::pair<int, int>> spans = measure.Spans(lastLine);

    int wheels = 0;
    View()->Bind(wxEVT_MOUSEWHEEL, [&wheels](wxMouseEvent& event) {
        ++wheels;
        // Skip lets the view still scroll on the event this handler counted.
        event.Skip();
    });
    wxString notShown;
    ShowModally(*m_dialog, [&] {
        PointerMove(View()->ClientToScreen(wxPoint(View()->GetClientSize().x / 2, View()->GetClientSize().y / 2)));
        // Wheel down until the list moves no further.
        for (int turn = 0; turn < 4 * players; ++turn) {
            const wxPoint before = View()->GetViewStart();
            // Each turn waits until its own wheel event has reached the view before it compares
            // view starts; the loop stops once a turn moves nothing, and it makes at most 4 *
            // players turns.
            const int reached = wheels + 1;
            PointerClick(WHEEL_DOWN);
            ASSERT_TRUE(PumpUntil([&] { return wheels >= reached; })) << "the wheel never reached the list";
            if (View()->GetViewStart() == before)
                break;
        }
        // The screen is rechecked until the last line shows whole, and the last reason it did not
        // is kept for the failure message.
        PumpUntil([&] { return (notShown = LineNotShown(View(), measure, players, spans)).empty(); });
    });
    EXPECT_TRUE(notShown.empty()) << notShown;
}

TEST_F(ScoresDialogTest, ALongCellIsCutWhereTheNextColumnStarts)
{
    struct Case {
        const char* what;
        wxString name;
        int games, total;
        size_t column;              // the cell wider than its column
        int otherGames, otherTotal; // "Ref": the same cells from the next column on
    };
    // In each case, the cells after the wide column equal those of "Ref". For a million games,
    // 3000000/1000000 and Ref's 3/1 both average 3; the name cases average 20/5 = 4 on both lines.
    const Case cases[] = {
        {"30 letters with umlauts",
         wxString::FromUTF8("\xC3\x9C" "berm\xC3\xA4\xC3\x9F" "igkeitsgr\xC3\xB6\xC3\x9F" "en\xC3\xBC" "berpr\xC3\xBC" "fer"),
         5, 20, 0, 5, 20},
        {"8 CJK characters",
         wxString::FromUTF8("\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE6\x96\xB0\xE5\xAE\xBF\xE5\x8C\xBA\xE8\xA5\xBF\xE6\x96\xB0"),
         5, 20, 0, 5, 20},
        {"a million games", "Mil", 1000000, 3000000, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's dialog is destroyed and its deletion is pumped through before the
        // store it points to is replaced.
        if (m_dialog)
            m_dialog->Destroy();
        PumpEvents();
        m_store = std::make_unique<ScoreStore>(FreshScoreFileName());
        m_store->WriteScore(c.name, 1, c.games, c.total);
        m_store->WriteScore("Ref", 1, c.otherGames, c.otherTotal);
        Make();

        const wxArrayString lines = wxSplit(View()->GetText().BeforeLast('\n'), '\n');
        ASSERT_EQ(lines.size(), 3u);
        // Whether the case's name sorts before or after "Ref" decides which row it takes; the
        // other line has the remaining row, 3 - row.
        const int row = lines[1].StartsWith(c.name + "\t") ? 1 : 2;
        const int otherRow = 3 - row;
        const wxArrayString cells = wxSplit(lines[row], '\t');
        const wxArrayString otherCells = wxSplit(lines[otherRow], '\t');
        for (size_t i = c.column + 1; i < TAB_STOP_COUNT; ++i)
            ASSERT_EQ(cells[i], otherCells[i]);
        const ListMeasure measure(View());
        const int cut = TAB_STOPS[c.column + 1];
        // The case is only meaningful if the cell really overflows its column.
        ASSERT_GT(TAB_STOPS[c.column] + measure.Width(cells[c.column]), cut) << "the cell fits its column";

        const wxCoord lineHeight = measure.LineHeight();
        wxImage shot;
        ShowModally(*m_dialog, [&] {
            // Painted once the other line's last number is on the screen.
            PumpUntil([&] {
                shot = ShownList(View());
                const std::vector<bool> ink = InkColumns(shot, otherRow * lineHeight, (otherRow + 1) * lineHeight);
                for (int x = TAB_STOPS[TAB_STOP_COUNT - 1]; x < shot.GetWidth(); ++x) {
                    if (ink[x])
                        return true;
                }
                return false;
            });
        });
        // With no scrolling, row r occupies y from r * lineHeight on the capture.
        ASSERT_EQ(View()->GetViewStart(), wxPoint(0, 0));
        ASSERT_GE(shot.GetHeight(), 3 * lineHeight);

        // From the next stop on, the long cell's line shows just what the other line shows there.
        int differing = 0;
        int first = shot.GetWidth();
        // Every pixel from the cut rightward is compared between the two lines; any difference
        // means the long cell shows past its cut.
        for (int y = 0; y < lineHeight; ++y) {
            for (int x = cut; x < shot.GetWidth(); ++x) {
                const int a = row * lineHeight + y;
                const int b = otherRow * lineHeight + y;
                if (shot.GetRed(x, a) != shot.GetRed(x, b) || shot.GetGreen(x, a) != shot.GetGreen(x, b)
                    || shot.GetBlue(x, a) != shot.GetBlue(x, b)) {
                    ++differing;
                    first = std::min(first, x);
                }
            }
        }
        EXPECT_EQ(differing, 0) << "the long cell shows at or right of " << cut << ", first at x = " << first;
        // And it is drawn right up to the cut.
        const std::vector<bool> ink = InkColumns(shot, row * lineHeight, (row + 1) * lineHeight);
        bool reaches = false;
        // The long cell must have ink within the 8 columns just before the cut.
        for (int x = cut - 8; x < cut; ++x)
            reaches = reaches || ink[x];
        EXPECT_TRUE(reaches) << "the long cell stops short of " << cut;
    }
}

} // namespace
