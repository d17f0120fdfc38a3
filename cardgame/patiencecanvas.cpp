// The card table: painting, the player prompt, the mouse, the win question and the cursor.
#include "patiencecanvas.h"

#include "game.h"
#include "messagebox.h"
#include "playerdialog.h"
#include "scorestore.h"
#include "tablecolours.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>

static const char* const DEFAULT_APP_NAME = "brisknell";
static const int TABLE_FONT_SIZE = 10;

static wxString AskWithDialog(wxWindow* parent, ScoreStore* store)
{
    PlayerDialog dialog(parent, store);
    dialog.ShowModal();
    return dialog.GetPlayerName();
}

static PlayerPromptFunction CurrentPrompt = AskWithDialog;

PlayerPromptFunction SetPlayerPrompt(PlayerPromptFunction function)
{
    PlayerPromptFunction previous = CurrentPrompt;
    CurrentPrompt = function;
    return previous;
}

wxBEGIN_EVENT_TABLE(PatienceCanvas, wxScrolledWindow)
    EVT_LEFT_DOWN(PatienceCanvas::OnMouseEvent)
    EVT_LEFT_UP(PatienceCanvas::OnMouseEvent)
    EVT_LEFT_DCLICK(PatienceCanvas::OnMouseEvent)
    EVT_MIDDLE_DOWN(PatienceCanvas::OnMouseEvent)
    EVT_MIDDLE_UP(PatienceCanvas::OnMouseEvent)
    EVT_MIDDLE_DCLICK(PatienceCanvas::OnMouseEvent)
    EVT_RIGHT_DOWN(PatienceCanvas::OnMouseEvent)
    EVT_RIGHT_UP(PatienceCanvas::OnMouseEvent)
    EVT_RIGHT_DCLICK(PatienceCanvas::OnMouseEvent)
    EVT_MOTION(PatienceCanvas::OnMouseEvent)
    EVT_ENTER_WINDOW(PatienceCanvas::OnMouseEvent)
    EVT_LEAVE_WINDOW(PatienceCanvas::OnMouseEvent)
    EVT_MOUSE_CAPTURE_LOST(PatienceCanvas::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

PatienceCanvas::PatienceCanvas(wxWindow* parent, int x, int y, int width, int height)
    : m_font(nullptr)
    , m_game(nullptr)
    , m_scoreStore(nullptr)
    , m_arrowCursor(wxCURSOR_ARROW)
    , m_handCursor(wxCURSOR_HAND)
    , m_helpingHand(true)
    , m_rightButtonUndo(true)
    , m_prompting(false)
    , m_leftButtonDown(false)
    , m_closed(false)
{
    wxScrolledWindow::Create(parent, -1, wxPoint(x, y), wxSize(width, height), wxHSCROLL | wxVSCROLL,
                             wxPanelNameStr);
    m_font = wxTheFontList->FindOrCreateFont(TABLE_FONT_SIZE, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                             wxFONTWEIGHT_NORMAL, false, wxEmptyString, wxFONTENCODING_DEFAULT);
    SetBackgroundColour(*TableColour());

    wxString appName = wxTheApp ? wxTheApp->GetAppName() : wxString();
    if (appName.empty())
        appName = DEFAULT_APP_NAME;
    m_scoreStore = new ScoreStore(appName);

    m_game = new Game(0, 0, 0);
    m_game->Deal();
}

PatienceCanvas::~PatienceCanvas()
{
    // The store's warning runs an event loop that may paint the table: the game goes last.
    CloseScoreStore();
    delete m_game;
    m_game = nullptr;
}

void PatienceCanvas::PrepareTableDC(wxDC& dc)
{
    PrepareDC(dc);
    dc.SetFont(*m_font);
}

void PatienceCanvas::SaveScore()
{
    if (m_player.empty() || !m_scoreStore || !m_game)
        return;
    m_scoreStore->WriteScore(m_player, m_game->GetGamesWon(), m_game->GetGamesPlayed(), m_game->GetTotalScore());
}

void PatienceCanvas::CloseScoreStore()
{
    if (!m_scoreStore)
        return;
    SaveScore();
    // Nothing that runs while the warning is open may reach the store being deleted.
    ScoreStore* store = m_scoreStore;
    m_scoreStore = nullptr;
    delete store;
}

void PatienceCanvas::EndPress()
{
    if (!m_leftButtonDown)
        return;
    m_leftButtonDown = false;
    // The library insists on it before the window goes.
    if (HasCapture())
        ReleaseMouse();
    wxClientDC dc(this);
    PrepareTableDC(dc);
    m_game->PutBackCard(dc);
}

void PatienceCanvas::OnDraw(wxDC& dc)
{
    dc.SetFont(*m_font);
    m_game->Redraw(dc);
    if (!m_player.empty() || m_prompting)
        return;

    // GTK shows nothing of a paint until its handler has returned: the prompt waits for that, so
    // that the dealt table stands behind it.
    m_prompting = true;
    CallAfter(&PatienceCanvas::PromptForPlayer);
}

void PatienceCanvas::PromptForPlayer()
{
    // The window is going away: there is no one left to ask.
    if (m_closed || !m_scoreStore)
        return;
    m_player = CurrentPrompt(this, m_scoreStore);
    if (m_player.empty()) {
        GetParent()->Close(true);
        return;
    }

    int wins, games, score;
    m_scoreStore->ReadScore(m_player, &wins, &games, &score);
    m_game->SetPlayerStats(wins, games, score);
    {
        wxClientDC dc(this);
        PrepareTableDC(dc);
        m_game->ShowScore(dc);
    }
    m_prompting = false;
    Refresh(true);
}

bool PatienceCanvas::ConfirmAbandon()
{
    if (!m_game->IsInPlay())
        return true;
    return PatienceMessageBox("Are you sure you want to\nabandon the current game?", "Warning",
                              wxYES_NO | wxICON_QUESTION) != wxNO;
}

void PatienceCanvas::OnMouseEvent(wxMouseEvent& event)
{
    if (m_closed)
        return;
    const int x = event.GetX();
    const int y = event.GetY();
    // A drag copies the table from the window; where a window over it has just gone, the window
    // still holds that window's picture until the repaint has come.
    Update();
    wxClientDC dc(this);
    PrepareTableDC(dc);

    if (event.LeftDClick()) {
        if (m_leftButtonDown) {
            m_leftButtonDown = false;
            ReleaseMouse();
            m_game->ReleaseCard(dc, x, y);
        }
        m_game->AutoMove(dc, x, y);
    } else if (event.LeftDown()) {
        if (!m_leftButtonDown) {
            m_leftButtonDown = true;
            CaptureMouse();
            m_game->PickUpCard(dc, x, y);
        }
    } else if (event.LeftUp()) {
        if (m_leftButtonDown) {
            m_leftButtonDown = false;
            ReleaseMouse();
            m_game->ReleaseCard(dc, x, y);
        }
    } else if (event.RightDown() && !event.LeftIsDown()) {
        if (m_rightButtonUndo) {
            if (event.ControlDown() || event.ShiftDown())
                m_game->Redo(dc);
            else
                m_game->Undo(dc);
        }
    } else if (event.Dragging()) {
        m_game->DragCard(dc, x, y);
    }

    if (!event.LeftIsDown())
        CheckGameState(x, y);
}

// The library takes the mouse away when another window grabs it; the pending press then ends
// as a release where the pointer is.
void PatienceCanvas::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    if (!m_leftButtonDown)
        return;
    m_leftButtonDown = false;
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    wxClientDC dc(this);
    PrepareTableDC(dc);
    m_game->ReleaseCard(dc, pointer.x, pointer.y);
}

void PatienceCanvas::CheckGameState(int x, int y)
{
    if (m_game->HasWon()) {
        const int answer = PatienceMessageBox("Do you wish to play again?", "Well Done, You have won!",
                                              wxYES_NO | wxICON_QUESTION);
        if (answer == wxYES) {
            m_game->Deal();
            wxClientDC dc(this);
            PrepareTableDC(dc);
            m_game->Redraw(dc);
        } else {
            GetParent()->Close(true);
        }
    }
    SetCursor(m_helpingHand && m_game->CanMoveFrom(x, y) ? m_handCursor : m_arrowCursor);
}

void PatienceCanvas::NewGame()
{
    m_game->Deal();
    Refresh(true);
}

void PatienceCanvas::Undo()
{
    wxClientDC dc(this);
    PrepareTableDC(dc);
    m_game->Undo(dc);
}

void PatienceCanvas::Redo()
{
    wxClientDC dc(this);
    PrepareTableDC(dc);
    m_game->Redo(dc);
}
