// Records message boxes instead of showing them.
#include "messagerecorder.h"

#include "modalrun.h"

#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

std::vector<ShownMessage> MessageRecorder::shown;
std::deque<int> MessageRecorder::answers;
std::function<void()> MessageRecorder::whileModal;

int MessageRecorder::Show(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // Every call is recorded, whether its answer comes from the queue or the default.
    shown.push_back({text, caption, style, parent});
    if (answers.empty())
        return (style & wxYES_NO) ? wxYES : wxOK;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

void MessageRecorder::Reset()
{
    shown.clear();
    answers.clear();
    whileModal = nullptr;
}

int MessageRecorder::ShowModal(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    const int answer = Show(text, caption, style, parent);
    // On the heap: a parent deleted while the box stands takes the box with it.
    wxWeakRef<wxDialog> box(new wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxSize(320, 120)));
    new wxStaticText(box, wxID_ANY, text, wxPoint(10, 10));
    // Taken out and cleared before the loop runs, so a box opened from inside it does not run the
    // same action again.
    std::function<void()> action = std::move(whileModal);
    whileModal = nullptr;
    // The answer is fixed before the box appears; the box is ended with that same value.
    RunModally(*box, std::move(action), [answer](wxDialog& standing) { standing.EndModal(answer); });
    // If the parent was deleted while the box stood, it took the box with it and the weak
    // reference is null.
    if (box)
        box->Destroy();
    return answer;
}
