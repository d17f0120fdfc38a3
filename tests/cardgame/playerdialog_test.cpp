// The player selection dialog, driven by events without a modal run where possible.
#include "messagebox.h"
#include "messagerecorder.h"
#include "playerdialog.h"
#include "scorefiles.h"
#include "scorestore.h"
#include "wxtest.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

class PlayerDialogTest : public testing::Test {
protected:
    RecordedMessages<MessageBoxFunction> m_messages{SetPatienceMessageBox};

    void SetUp() override
    {
        m_appName = FreshScoreFileName();
    }
    void TearDown() override
    {
        // A dialog still alive here is destroyed, and events are pumped, before the store is
        // reset, since the dialog was built with the store's raw pointer. Tests that loop over
        // cases destroy each dialog themselves and set m_dialog to null, so this does not destroy
        // it twice.
        if (m_dialog)
            m_dialog->Destroy();
        PumpEvents();
        m_store.reset();
    }

    // An empty scoreFile writes nothing, so the store opens whatever the test has already put
    // under m_appName. Each call replaces m_store and m_dialog, so a caller that calls it again
    // must destroy the previous dialog first.
    PlayerDialog& Make(const wxString& scoreFile = wxEmptyString)
    {
        if (!scoreFile.empty())
            WriteScoreFile(m_appName, scoreFile);
        m_store = std::make_unique<ScoreStore>(m_appName);
        m_dialog = new PlayerDialog(nullptr, m_store.get());
        return *m_dialog;
    }

    // Controls are looked up by id; a null result means the dialog has no such control, and the
    // tests assert on that before using it.
    wxListBox* List() const { return dynamic_cast<wxListBox*>(m_dialog->FindWindow(ID_PLAYER_LIST)); }
    wxButton* Button(int id) const { return dynamic_cast<wxButton*>(m_dialog->FindWindow(id)); }

    // The text field is found by type among the dialog's direct children, taking the first one. A
    // field nested inside another window would not be found.
    wxTextCtrl* Field() const
    {
        for (wxWindow* child : m_dialog->GetChildren()) {
            if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child))
                return text;
        }
        return nullptr;
    }

    // Sends the button event straight to the dialog's handlers, as a press would. This needs
    // neither a shown window nor a modal loop.
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(Button(id));
        m_dialog->ProcessWindowEvent(event);
    }

    // The selection is set before the event is sent, and the event carries both index and string.
    // A handler may read either the control or the event and still see the same entry.
    void Select(int index)
    {
        List()->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, ID_PLAYER_LIST);
        event.SetEventObject(List());
        event.SetInt(index);
        event.SetString(List()->GetString(index));
        m_dialog->ProcessWindowEvent(event);
    }

    // The three players are stored neither alphabetically nor in one letter case, so the list
    // order shows the dialog's own sort: alice, Bob, carol.
    const char* const m_threePlayers = "[Players/carol]\n[Players/Bob]\n[Players/alice]\n";
    wxString m_appName;
    std::unique_ptr<ScoreStore> m_store;
    PlayerDialog* m_dialog = nullptr;
};

TEST_F(PlayerDialogTest, BuildsTheControlsInTheirPlaces)
{
    PlayerDialog& dialog = Make(m_threePlayers);
    EXPECT_EQ(dialog.GetTitle(), "Player Selection");
    EXPECT_EQ(dialog.GetSize(), wxSize(320, 200));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.GetPlayerName(), "");

    // The last static text among the children is taken as the prompt.
    wxStaticText* prompt = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
            prompt = text;
    }
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetLabel(), "Please select a name from the list");
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetStrings(), wxSplit("alice,Bob,carol", ','));
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Button(wxID_OK)->GetLabel(), "OK");
    EXPECT_EQ(Button(wxID_CANCEL)->GetLabel(), "Cancel");

    const wxSize client = dialog.GetClientSize();
    const wxRect promptRect = prompt->GetRect();
    const wxRect listRect = List()->GetRect();
    const wxRect fieldRect = Field()->GetRect();
    const wxRect okRect = Button(wxID_OK)->GetRect();
    const wxRect cancelRect = Button(wxID_CANCEL)->GetRect();
    // GetRight and GetBottom of wxRect are the last pixel inside the rectangle, so one is added to
    // get an edge. Every margin and gap checked is 10 pixels: the prompt at the top left, OK then
    // Cancel along the bottom, the field just above them, and the list filling the space between
    // prompt and field.
    EXPECT_EQ(promptRect.GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(okRect.GetLeft(), 10);
    EXPECT_EQ(okRect.GetBottom() + 1, client.y - 10);
    EXPECT_EQ(cancelRect.GetLeft(), okRect.GetRight() + 1 + 10);
    EXPECT_EQ(cancelRect.GetBottom(), okRect.GetBottom());
    EXPECT_EQ(fieldRect.GetLeft(), 10);
    EXPECT_EQ(fieldRect.GetRight() + 1, client.x - 10);
    EXPECT_EQ(fieldRect.GetBottom() + 1, okRect.GetTop() - 10);
    EXPECT_EQ(listRect.GetLeft(), 10);
    EXPECT_EQ(listRect.GetRight() + 1, client.x - 10);
    EXPECT_EQ(listRect.GetTop(), promptRect.GetBottom() + 1 + 10);
    EXPECT_EQ(listRect.GetBottom() + 1, fieldRect.GetTop() - 10);
}

TEST_F(PlayerDialogTest, ListsTheNamesAsTypedAlphabeticallyWithoutRegardToCase)
{
    // The file holds "a/b" as "a@2Fb" and ".." as "@2E@2E": the list must not follow those.
    {
        // The inner scope destroys this store before Make opens another, so its writes are in the
        // file when the dialog reads it.
        ScoreStore store(m_appName);
        for (const wxString& name : wxSplit("a0|zebra|a/b|Zed|B|..|a.b", '|'))
            store.WriteScore(name, 0, 0, 0);
    }
    Make();
    // Names compare without regard to case, character by character. '.' sorts before '/', which
    // sorts before '0', giving "..", "a.b", "a/b", "a0". "zebra" comes before "Zed" because e
    // matches E and b sorts before d.
    EXPECT_EQ(List()->GetStrings(), wxSplit("..|a.b|a/b|a0|B|zebra|Zed", '|'));
    EXPECT_TRUE(MessageRecorder::shown.empty());
}

TEST_F(PlayerDialogTest, PreselectsTheLastPlayerOnlyOnAnExactMatch)
{
    struct Case {
        const char* lastPlayer;
        int selection;
    };
    // Bob is at index 1 of the sorted list. "bob" differs only in case and still selects nothing,
    // and "Zed" is not a player at all.
    const Case cases[] = {
        {"Bob", 1},
        {"bob", wxNOT_FOUND},
        {"Zed", wxNOT_FOUND},
        {nullptr, wxNOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastPlayer ? c.lastPlayer : "(none)");
        wxString file = m_threePlayers;
        if (c.lastPlayer)
            file << "[General]\nLastPlayer=" << c.lastPlayer << "\n";
        Make(file);
        EXPECT_EQ(List()->GetSelection(), c.selection);
        EXPECT_EQ(Field()->GetValue(), c.selection == wxNOT_FOUND ? "" : c.lastPlayer);
        m_dialog->Destroy();
        m_dialog = nullptr;
        // A fresh file name per case keeps one case's LastPlayer out of the next.
        m_appName = FreshScoreFileName();
    }
}

TEST_F(PlayerDialogTest, OkChecksTheNameBeforeAcceptingIt)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    // An empty name and any name holding '@' are refused. A name is otherwise accepted exactly as
    // typed: blanks are not trimmed, a slash is kept, and a name differing only in case from an
    // existing player is taken.
    const Case cases[] = {
        {"", "Please enter your name"},
        {"@", "Names should not contain the '@' character"},
        {"ann@home", "Names should not contain the '@' character"},
        {"  Ann Lee  ", nullptr},
        {"a/b", nullptr},
        {"ALICE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageRecorder::Reset();
        PlayerDialog& dialog = Make(m_threePlayers);
        Field()->SetValue(c.typed);
        Click(wxID_OK);
        if (c.message) {
            ASSERT_EQ(MessageRecorder::shown.size(), 1u);
            EXPECT_EQ(MessageRecorder::shown[0].text, c.message);
            EXPECT_EQ(MessageRecorder::shown[0].caption, "Quarrendale");
            EXPECT_EQ(MessageRecorder::shown[0].style, wxOK | wxCENTRE);
            EXPECT_EQ(MessageRecorder::shown[0].parent, nullptr);
            // After a refusal the dialog has no name yet, and the typed text is left for the user
            // to correct.
            EXPECT_EQ(dialog.GetPlayerName(), "");
            EXPECT_EQ(Field()->GetValue(), c.typed);
        } else {
            EXPECT_TRUE(MessageRecorder::shown.empty());
            EXPECT_EQ(dialog.GetPlayerName(), c.typed);
            EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        }
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
}

TEST_F(PlayerDialogTest, SelectingAnEntryReplacesTheFieldAndOkTakesTheField)
{
    PlayerDialog& dialog = Make(m_threePlayers);
    Field()->SetValue("typed");
    Select(2);
    EXPECT_EQ(Field()->GetValue(), "carol");
    Select(0);
    EXPECT_EQ(Field()->GetValue(), "alice");

    // Typing after a selection leaves the list selection at 0, yet OK takes the field's text, not
    // the selected entry.
    Field()->SetValue("alicia");
    EXPECT_EQ(List()->GetSelection(), 0);
    Click(wxID_OK);
    EXPECT_EQ(dialog.GetPlayerName(), "alicia");
}

TEST_F(PlayerDialogTest, CancelAndCloseGiveAnEmptyName)
{
    // 0 stands for closing the window rather than pressing a button.
    const int ways[] = {wxID_CANCEL, 0};
    for (int way : ways) {
        SCOPED_TRACE(way ? "Cancel" : "close");
        PlayerDialog& dialog = Make(m_threePlayers + wxString("[General]\nLastPlayer=Bob\n"));
        // OK first accepts the preselected Bob. Cancel or close afterwards must clear that name,
        // so a dialog used again does not return the earlier answer.
        Click(wxID_OK);
        ASSERT_EQ(dialog.GetPlayerName(), "Bob");
        if (way)
            Click(way);
        else
            dialog.Close();
        EXPECT_EQ(dialog.GetPlayerName(), "");
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
        EXPECT_TRUE(MessageRecorder::shown.empty());
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
}

TEST_F(PlayerDialogTest, AModalRunEndsWithTheAcceptedName)
{
    PlayerDialog& dialog = Make(m_threePlayers);
    // CallAfter queues the lambda until ShowModal's loop handles events. The click on OK therefore
    // happens inside the modal run and ends it.
    dialog.CallAfter([this] {
        Field()->SetValue("Dora");
        Click(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetPlayerName(), "Dora");

    // The same dialog runs a second time. Closing it returns wxID_CANCEL and clears the name
    // accepted in the first run.
    dialog.CallAfter([this] { m_dialog->Close(); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dialog.GetPlayerName(), "");
}

} // namespace
