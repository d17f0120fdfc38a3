// The running game that the window tests share.
#include "minegamefixture.h"

#include "messagerecorder.h"
#include "mineapp.h"
#include "minecanvas.h"
#include "mineframe.h"
#include "wxtest.h"

#include <wx/bitmap.h>
#include <wx/statusbr.h>

#include <cstdlib>

// Sums the absolute differences of the three channels and allows up to 60. For example, (200, 200,
// 200) against LIGHT_GREY gives 8 + 8 + 8 = 24, which counts as near.
bool Near(const wxImage& image, int px, int py, const wxColour& colour)
{
    int distance = std::abs(image.GetRed(px, py) - colour.Red()) + std::abs(image.GetGreen(px, py) - colour.Green()) +
                   std::abs(image.GetBlue(px, py) - colour.Blue());
    return distance <= 60;
}

void MineGameTest::SetUp()
{
    MessageRecorder::Reset();
    // The game's message box is replaced by the recorder, and the one it replaced is kept for
    // TearDown.
    m_previous = SetMineMessageBox(MessageRecorder::Show);
    OpenGame();
}

void MineGameTest::OpenGame()
{
    ASSERT_TRUE(GetMineApp()->OnInit());
    // The frame is held by a weak reference, so the tests can see when closing has deleted it.
    m_frame = GetMineApp()->m_frame;
    Paint();
}

void MineGameTest::TearDown()
{
    // A test may already have closed the frame. The app's own pointer is cleared either way, and
    // the pump lets a pending deletion take place before the next test.
    if (m_frame)
        m_frame->Destroy();
    GetMineApp()->m_frame = nullptr;
    PumpEvents();
    SetMineMessageBox(m_previous);
}

MineFrame* MineGameTest::Frame()
{
    return m_frame;
}

MineCanvas* MineGameTest::Canvas()
{
    return m_frame->m_canvas;
}

MineField& MineGameTest::Field()
{
    return GetMineApp()->m_field;
}

void MineGameTest::LayBoard(const std::vector<std::string>& rows)
{
    BoardPicture board = BoardFromRows(rows);
    // NewGame first gives the field the size of the current level, which must match the picture.
    Canvas()->NewGame();
    ASSERT_EQ(Field().m_width, board.width);
    ASSERT_EQ(Field().m_height, board.height);
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x)
            Field().Cell(x, y) = board.Word(x, y);
    }
    Field().m_bombCount = board.bombCount;
    // The totals are set as for a new game with every safe cell hidden, so play on the laid board
    // counts down from there.
    Field().m_hiddenSafeCount = board.width * board.height - board.bombCount;
    Paint();
    ASSERT_NE(Canvas()->m_boardBitmap, nullptr);
}

void MineGameTest::Press(wxEventType type, int x, int y, bool shift)
{
    // Aims at the centre pixel of the cell. For example, with cells 16 pixels wide, cell 3 becomes
    // x = 56.
    PressAt(type, x * Canvas()->CellWidth() + Canvas()->CellWidth() / 2,
            y * Canvas()->CellHeight() + Canvas()->CellHeight() / 2, shift);
}

void MineGameTest::PressAt(wxEventType type, int px, int py, bool shift)
{
    wxMouseEvent event(type);
    event.SetEventObject(Canvas());
    event.SetPosition(wxPoint(px, py));
    event.SetShiftDown(shift);
    Canvas()->ProcessWindowEvent(event);
}

void MineGameTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    // The menu command goes straight to the frame's handlers, without the menu bar.
    m_frame->ProcessWindowEvent(event);
}

void MineGameTest::Paint()
{
    // The toolkit holds paints back while the frame waits for the X server to apply a new size, so
    // this waits for the paint itself, however long that takes.
    bool painted = false;
    // Skip lets the canvas's own paint handler still draw the board after this one has seen the
    // event.
    const auto seen = [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    Canvas()->Bind(wxEVT_PAINT, seen);
    Canvas()->Refresh();
    EXPECT_TRUE(PumpUntil([&painted] { return painted; })) << "the board was never painted";
    // The handler is removed again, so later paints do not write to this call's local flag.
    Canvas()->Unbind(wxEVT_PAINT, seen);
}

wxString MineGameTest::StatusText()
{
    return m_frame->GetStatusBar()->GetStatusText(0);
}

wxImage MineGameTest::Copy()
{
    return Canvas()->m_boardBitmap->ConvertToImage();
}
