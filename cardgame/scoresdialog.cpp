// The scores dialog and the table of every player's wins, games and average score.
#include "scoresdialog.h"

#include "game.h"
#include "scorestore.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/layout.h>

#include <algorithm>

namespace {

const char* const TITLE = "Scores";
const wxSize DIALOG_SIZE(310, 200);
const int MARGIN = 10;
const char* const HEADER = "Player\tWins\tGames\tScore\n";
const int TAB_STOPS[] = {5, 100, 150, 200};
const size_t TAB_STOP_COUNT = sizeof(TAB_STOPS) / sizeof(TAB_STOPS[0]);
const char* const LINE_HEIGHT_SAMPLE = "Testing";
const int FONT_POINT_SIZE = 10;

void ShowModally(ScoresDialog& dialog)
{
    dialog.ShowModal();
}

ScoresDisplayFunction CurrentDisplay = ShowModally;

// Calls cellFunction(cell, stop, line) for every cell of the table text in order: the text between
// two control characters, at its tab stop index and its line (0 the header).
template <typename CellFunction>
void ForEachCell(const wxString& text, CellFunction cellFunction)
{
    size_t stop = 0;
    int line = 0;
    wxString::const_iterator position = text.begin();
    while (position != text.end()) {
        // Everything from a space up is part of the cell, so letters outside ASCII are drawn whole.
        wxString::const_iterator cellEnd = position;
        while (cellEnd != text.end() && (*cellEnd).GetValue() >= 0x20)
            ++cellEnd;
        cellFunction(wxString(position, cellEnd), stop, line);
        position = cellEnd;
        if (position == text.end())
            break;
        if (*position == '\t' && stop + 1 < TAB_STOP_COUNT) {
            ++stop;
        } else if (*position == '\n') {
            stop = 0;
            ++line;
        }
        ++position;
    }
}

// Where a cell of that width at that stop is cut: at the next stop, the last column nowhere.
int CellRight(size_t stop, int width)
{
    if (stop + 1 == TAB_STOP_COUNT)
        return TAB_STOPS[stop] + width;
    return std::min(TAB_STOPS[stop] + width, TAB_STOPS[stop + 1]);
}

} // namespace

ScoresDisplayFunction SetScoresDisplay(ScoresDisplayFunction function)
{
    ScoresDisplayFunction previous = CurrentDisplay;
    CurrentDisplay = function;
    return previous;
}

wxBEGIN_EVENT_TABLE(ScoresDialog, wxDialog)
    EVT_CLOSE(ScoresDialog::OnCloseWindow)
wxEND_EVENT_TABLE()

ScoresDialog::ScoresDialog(wxWindow* parent, ScoreStore* store)
    : m_scoreStore(store)
    , m_okButton(nullptr)
{
    wxDialog::Create(parent, -1, TITLE, wxDefaultPosition, DIALOG_SIZE, wxCAPTION, wxDialogNameStr);
    SetAutoLayout(true);

    ScoresView* view = new ScoresView(this, m_scoreStore);
    m_okButton = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0);

    wxLayoutConstraints* constraints = new wxLayoutConstraints;
    constraints->left.SameAs(this, wxLeft, MARGIN);
    constraints->bottom.SameAs(this, wxBottom, MARGIN);
    constraints->width.AsIs();
    constraints->height.AsIs();
    m_okButton->SetConstraints(constraints);

    constraints = new wxLayoutConstraints;
    constraints->left.SameAs(this, wxLeft, MARGIN);
    constraints->right.SameAs(this, wxRight, MARGIN);
    constraints->top.SameAs(this, wxTop, MARGIN);
    constraints->bottom.SameAs(m_okButton, wxTop, MARGIN);
    view->SetConstraints(constraints);

    Layout();
}

ScoresDialog::~ScoresDialog() = default;

void ScoresDialog::Display()
{
    CurrentDisplay(*this);
}

void ScoresDialog::OnCloseWindow(wxCloseEvent&)
{
    // EndModal asserts on a dialog that is not running modally; EndDialog only hides that one.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

ScoresView::ScoresView(wxWindow* parent, ScoreStore* store)
{
    wxScrolledWindow::Create(parent, -1, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, wxPanelNameStr);
    m_font = wxTheFontList->FindOrCreateFont(FONT_POINT_SIZE, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                             wxFONTWEIGHT_NORMAL, false, wxEmptyString);

    wxArrayString names;
    store->GetPlayerNames(names);
    wxString text = HEADER;
    for (const wxString& name : names) {
        int wins, games, score;
        store->ReadScore(name, &wins, &games, &score);
        text << name << '\t' << wins << '\t' << games << '\t' << Game::AverageScore(score, games) << '\n';
    }
    m_text = text;
    SetScrollRange();
}

ScoresView::~ScoresView() = default;

void ScoresView::SetScrollRange()
{
    int sampleWidth, lineHeight;
    GetTextExtent(LINE_HEIGHT_SAMPLE, &sampleWidth, &lineHeight, nullptr, nullptr, m_font);
    int widest = 0;
    int lines = 0;
    ForEachCell(m_text, [&](const wxString& cell, size_t stop, int line) {
        int width, height;
        GetTextExtent(cell, &width, &height, nullptr, nullptr, m_font);
        widest = std::max(widest, CellRight(stop, width));
        lines = line + 1;
    });
    // A line to a unit, so that the wheel moves the list by whole lines; the last unit across
    // reaches past the widest line.
    SetScrollbars(lineHeight, lineHeight, (widest + lineHeight - 1) / lineHeight, lines);
}

void ScoresView::OnDraw(wxDC& dc)
{
    dc.SetFont(*m_font);
    wxCoord sampleWidth, lineHeight;
    dc.GetTextExtent(LINE_HEIGHT_SAMPLE, &sampleWidth, &lineHeight);
    ForEachCell(m_text, [&](const wxString& cell, size_t stop, int line) {
        if (cell.empty())
            return;
        const wxCoord x = TAB_STOPS[stop];
        const wxCoord y = line * lineHeight;
        const wxSize extent = dc.GetTextExtent(cell);
        // A name or number wider than its column is cut where the next one starts, so that the
        // numbers after it stay readable.
        wxDCClipper clip(dc, x, y, CellRight(stop, extent.x) - x, std::max(extent.y, lineHeight));
        dc.DrawText(cell, x, y);
    });
}
