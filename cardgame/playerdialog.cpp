// The player selection dialog: stored names, a name field, OK and Cancel.
#include "playerdialog.h"

#include "messagebox.h"
#include "scorestore.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/layout.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const char* const TITLE = "Player Selection";
const wxSize DIALOG_SIZE(320, 200);
const char* const PROMPT = "Please select a name from the list";
const char* const MESSAGE_CAPTION = "Quarrendale";
const char* const NO_NAME_MESSAGE = "Please enter your name";
const char* const AT_SIGN_MESSAGE = "Names should not contain the '@' character";
// Gap in pixels that every constraint below keeps between a control and the dialog's edge or its
// neighbour.
const int MARGIN = 10;

} // namespace

// OK and Cancel share one handler that tells them apart by id, and a close from the frame goes to
// OnCloseWindow, so every way out passes through Finish.
wxBEGIN_EVENT_TABLE(PlayerDialog, wxDialog)
    EVT_SIZE(PlayerDialog::OnSize)
    EVT_BUTTON(wxID_OK, PlayerDialog::OnButton)
    EVT_BUTTON(wxID_CANCEL, PlayerDialog::OnButton)
    EVT_LISTBOX(ID_PLAYER_LIST, PlayerDialog::OnSelect)
    EVT_CLOSE(PlayerDialog::OnCloseWindow)
wxEND_EVENT_TABLE()

PlayerDialog::PlayerDialog(wxWindow* parent, ScoreStore* store)
    : m_scoreStore(store)
    , m_okButton(nullptr)
    , m_cancelButton(nullptr)
    , m_nameText(nullptr)
{
    // Only wxCAPTION is given as the style, so the player cannot resize the dialog; the 320 by 200
    // size is what the constraints below share out.
    wxDialog::Create(parent, -1, TITLE, wxDefaultPosition, DIALOG_SIZE, wxCAPTION, wxDialogNameStr);
    SetAutoLayout(true);

    wxStaticText* prompt = new wxStaticText(this, -1, PROMPT, wxDefaultPosition, wxDefaultSize, 0);
    wxListBox* list = new wxListBox(this, ID_PLAYER_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    wxArrayString names;
    // The store hands the names back already sorted without regard to case, and the list keeps
    // that order because wxLB_SORT is not set.
    m_scoreStore->GetPlayerNames(names);
    for (const wxString& name : names)
        list->Append(name);
    m_nameText = new wxTextCtrl(this, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_okButton = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0);
    m_cancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, 0);

    // Controls are pinned from the edges inward: the prompt at the top, the buttons at the bottom,
    // the name field just above OK, and the list stretched over all the space between the prompt
    // and the field.
    wxLayoutConstraints* constraints = new wxLayoutConstraints;
    constraints->left.SameAs(this, wxLeft, MARGIN);
    constraints->top.SameAs(this, wxTop, MARGIN);
    constraints->width.AsIs();
    constraints->height.AsIs();
    prompt->SetConstraints(constraints);

    constraints = new wxLayoutConstraints;
    constraints->left.SameAs(this, wxLeft, MARGIN);
    constraints->bottom.SameAs(this, wxBottom, MARGIN);
    constraints->width.AsIs();
    constraints->height.AsIs();
    m_okButton->SetConstraints(constraints);

    constraints = new wxLayoutConstraints;
    constraints->left.RightOf(m_okButton, MARGIN);
    constraints->bottom.SameAs(this, wxBottom, MARGIN);
    constraints->width.AsIs();
    constraints->height.AsIs();
    m_cancelButton->SetConstraints(constraints);

    constraints = new wxLayoutConstraints;
    constraints->left.SameAs(this, wxLeft, MARGIN);
    constraints->right.SameAs(this, wxRight, MARGIN);
    constraints->bottom.SameAs(m_okButton, wxTop, MARGIN);
    constraints->height.AsIs();
    m_nameText->SetConstraints(constraints);

    constraints = new wxLayoutConstraints;
    constraints->left.SameAs(this, wxLeft, MARGIN);
    constraints->top.Below(prompt, MARGIN);
    constraints->right.SameAs(this, wxRight, MARGIN);
    constraints->bottom.SameAs(m_nameText, wxTop, MARGIN);
    list->SetConstraints(constraints);

    // The last player is preselected only when the list holds that exact name, with case compared;
    // stored "Ann" against a listed "ann" selects nothing and leaves the field empty. An empty
    // stored name skips the search.
    const wxString lastPlayer = m_scoreStore->GetLastPlayer();
    const int lastIndex = lastPlayer.empty() ? wxNOT_FOUND : list->FindString(lastPlayer, true);
    if (lastIndex != wxNOT_FOUND) {
        list->SetSelection(lastIndex);
        m_nameText->SetValue(lastPlayer);
    }

    // Layout places the controls once now, before any size event arrives, and the dialog is then
    // centred in both directions.
    Layout();
    Centre(wxBOTH);
}

PlayerDialog::~PlayerDialog() = default;

void PlayerDialog::OnSize(wxSizeEvent&)
{
    Layout();
}

// Any id but OK counts as cancelling and clears the name so that GetPlayerName reads empty. On OK,
// the dialog stays open after a message box while the field is empty or holds an '@'.
void PlayerDialog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() != wxID_OK) {
        m_playerName.clear();
        Finish(wxID_CANCEL);
        return;
    }

    // The text is taken as typed and is not trimmed, so a single space passes both checks and
    // becomes the player's name.
    const wxString name = m_nameText->GetValue();
    if (name.empty()) {
        PatienceMessageBox(NO_NAME_MESSAGE, MESSAGE_CAPTION, wxOK | wxCENTRE);
        return;
    }
    if (name.Find('@') != wxNOT_FOUND) {
        PatienceMessageBox(AT_SIGN_MESSAGE, MESSAGE_CAPTION, wxOK | wxCENTRE);
        return;
    }
    m_playerName = name;
    Finish(wxID_OK);
}

void PlayerDialog::OnSelect(wxCommandEvent& event)
{
    // Picking an entry copies it into the field, so OK accepts whatever the field shows, whether
    // or not it was edited after the pick.
    m_nameText->SetValue(event.GetString());
}

// Closing from the frame acts exactly like Cancel.
void PlayerDialog::OnCloseWindow(wxCloseEvent&)
{
    m_playerName.clear();
    Finish(wxID_CANCEL);
}

void PlayerDialog::Finish(int returnCode)
{
    // EndModal asserts on a dialog that is not running modally; the library's EndDialog
    // ends a modal run and merely hides the dialog otherwise.
    SetReturnCode(returnCode);
    EndDialog(returnCode);
}
