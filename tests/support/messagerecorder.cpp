// Records message boxes instead of showing them.
#include "messagerecorder.h"

#include <wx/defs.h>

std::vector<ShownMessage> MessageRecorder::shown;
std::deque<int> MessageRecorder::answers;

int MessageRecorder::Show(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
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
}
