// Menus of Quarrendale and what closing the window does.
#include "patienceframe.h"

#include "messagebox.h"
#include "patiencecanvas.h"
#include "scoresdialog.h"

#include <wx/menu.h>

// Every close request, Exit's Close(true) among them, reaches OnCloseWindow through EVT_CLOSE.
wxBEGIN_EVENT_TABLE(PatienceFrame, wxFrame)
    EVT_MENU(ID_PATIENCE_NEW, PatienceFrame::OnNewGame)
    EVT_MENU(ID_PATIENCE_EXIT, PatienceFrame::OnExit)
    EVT_MENU(ID_PATIENCE_ABOUT, PatienceFrame::OnAbout)
    EVT_MENU(ID_PATIENCE_UNDO, PatienceFrame::OnUndo)
    EVT_MENU(ID_PATIENCE_REDO, PatienceFrame::OnRedo)
    EVT_MENU(ID_PATIENCE_SCORES, PatienceFrame::OnScores)
    EVT_MENU(ID_PATIENCE_RIGHT_UNDO, PatienceFrame::OnRightButtonUndo)
    EVT_MENU(ID_PATIENCE_HELPING_HAND, PatienceFrame::OnHelpingHand)
    EVT_CLOSE(PatienceFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

PatienceFrame::PatienceFrame(wxFrame* parent, const wxString& title, int x, int y, int width, int height)
    : m_menuBar(nullptr)
    , m_canvas(nullptr)
{
    wxFrame::Create(parent, -1, title, wxPoint(x, y), wxSize(width, height), wxDEFAULT_FRAME_STYLE,
                    wxFrameNameStr);

    wxMenu* gameMenu = new wxMenu(wxEmptyString, 0);
    gameMenu->Append(ID_PATIENCE_NEW, "&New", "Start a new game");
    gameMenu->Append(ID_PATIENCE_SCORES, "&Scores...", "Displays scores");
    gameMenu->Append(ID_PATIENCE_EXIT, "E&xit", "Exits Quarrendale");

    wxMenu* editMenu = new wxMenu(wxEmptyString, 0);
    editMenu->Append(ID_PATIENCE_UNDO, "&Undo", "Undo the last move");
    editMenu->Append(ID_PATIENCE_REDO, "&Redo", "Redo a move that has been undone");

    wxMenu* optionsMenu = new wxMenu(wxEmptyString, 0);
    optionsMenu->AppendCheckItem(ID_PATIENCE_RIGHT_UNDO, "&Right button undo",
                                 "Enables/disables right mouse button undo and redo");
    optionsMenu->AppendCheckItem(ID_PATIENCE_HELPING_HAND, "&Helping hand",
                                 "Enables/disables hand cursor when a card can be moved");
    // Both options start checked to match the canvas, which starts with the helping hand and right
    // button undo on.
    optionsMenu->Check(ID_PATIENCE_HELPING_HAND, true);
    optionsMenu->Check(ID_PATIENCE_RIGHT_UNDO, true);

    wxMenu* helpMenu = new wxMenu(wxEmptyString, 0);
    helpMenu->Append(ID_PATIENCE_ABOUT, "&About", "Displays program version information");

    m_menuBar = new wxMenuBar(0);
    m_menuBar->Append(gameMenu, "&Game");
    m_menuBar->Append(editMenu, "&Edit");
    m_menuBar->Append(optionsMenu, "&Options");
    m_menuBar->Append(helpMenu, "&Help");
    SetMenuBar(m_menuBar);

    // The canvas opens the score store and deals at once; the player is asked only after its first
    // paint.
    m_canvas = new PatienceCanvas(this, 0, 0, 400, 400);

    CreateStatusBar(1, wxSTB_SIZEGRIP, 0, wxStatusLineNameStr);
}

PatienceFrame::~PatienceFrame() = default;

void PatienceFrame::OnNewGame(wxCommandEvent&)
{
    m_canvas->NewGame();
}

void PatienceFrame::OnExit(wxCommandEvent&)
{
    // Goes through OnCloseWindow like any other close, so the abandon question still comes; being
    // forced, that close cannot be vetoed.
    Close(true);
}

void PatienceFrame::OnAbout(wxCommandEvent&)
{
    PatienceMessageBox("Quarrendale\n\n"
                       "A free patience game for two packs of cards,\n"
                       "built on the wxWidgets GUI class library.",
                       "About Quarrendale", wxOK, this);
}

void PatienceFrame::OnUndo(wxCommandEvent&)
{
    m_canvas->Undo();
}

void PatienceFrame::OnRedo(wxCommandEvent&)
{
    m_canvas->Redo();
}

void PatienceFrame::OnScores(wxCommandEvent&)
{
    // Saves first, so the dialog reads this player's record with the game in play counted in the
    // total; after a close there is no store, and no dialog.
    m_canvas->SaveScore();
    ScoreStore* store = m_canvas->GetScoreStore();
    if (!store)
        return;
    ScoresDialog dialog(this, store);
    dialog.Display();
}

void PatienceFrame::OnRightButtonUndo(wxCommandEvent& event)
{
    // The check item has already toggled when its event arrives, so IsChecked gives the new
    // setting.
    m_canvas->EnableRightButtonUndo(m_menuBar->IsChecked(event.GetId()));
}

void PatienceFrame::OnHelpingHand(wxCommandEvent& event)
{
    m_canvas->EnableHelpingHand(m_menuBar->IsChecked(event.GetId()));
}

bool PatienceFrame::TryBefore(wxEvent& event)
{
    // Returning true counts the menu event as handled, so no handler runs; every other event
    // passes on as usual.
    if (m_canvas && m_canvas->IsClosed() && event.GetEventType() == wxEVT_MENU)
        return true;
    return wxFrame::TryBefore(event);
}

void PatienceFrame::OnCloseWindow(wxCloseEvent& event)
{
    // A request queued behind the accepted one would ask again, and the question's event loop
    // would delete this frame under the handler.
    if (m_canvas->IsClosed())
        return;
    // The press ends before the question, so the mouse is let go and a lifted card is back on its
    // stack before the modal box takes input.
    m_canvas->EndPress();
    if (!m_canvas->ConfirmAbandon()) {
        // A forced close cannot be vetoed: the frame then returns without being destroyed.
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The table is closed and the scores kept before Destroy, so that a warning from the store
    // appears with the frame still whole.
    CloseTableAndStore();
    Destroy();
}

void PatienceFrame::SaveAsClosed()
{
    // A close already accepted has kept the scores, or is keeping them behind its warning.
    if (m_canvas->IsClosed())
        return;
    // A press under way when the signal came ends first, so a lifted card is back on its stack
    // when the scores are taken.
    m_canvas->EndPress();
    CloseTableAndStore();
}

void PatienceFrame::CloseTableAndStore()
{
    // Closed before the store, because the store's warning runs an event loop: mouse events then
    // stop at OnMouseEvent's check and menu events at TryBefore.
    m_canvas->CloseTable();
    // A warning that the scores could not be written comes while every window is still whole.
    m_canvas->CloseScoreStore();
}
