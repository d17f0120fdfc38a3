// Stands in for the programs' message boxes: records what a user would have seen and answers.
#pragma once

#include <wx/string.h>

#include <deque>
#include <functional>
#include <vector>

class wxWindow;

struct ShownMessage {
    wxString text;
    wxString caption;
    long style;
    wxWindow* parent;
};

class MessageRecorder {
public:
    // Matches the programs' message-box function type.
    static int Show(const wxString& text, const wxString& caption, long style, wxWindow* parent);
    // Records and answers as Show does, but only after a real modal box has stood over the
    // program until its event loop went idle: the window under it has lost the mouse, paints have
    // come through and windows scheduled for deletion are deleted, as under the library's box.
    static int ShowModal(const wxString& text, const wxString& caption, long style, wxWindow* parent);
    static void Reset();

    static std::vector<ShownMessage> shown;
    // Answers given in turn; when none is left a yes/no box gets wxYES and any other box wxOK.
    static std::deque<int> answers;
    // Run once inside the next modal box's loop (what the user does while the box stands, such as
    // closing the main window); the loop goes idle again before the box answers.
    static std::function<void()> whileModal;
};

// Sends a program's message boxes to the recorder while it lives, then puts the program's own
// function back. Declare it before anything whose destruction may show a message.
template <typename Function>
class RecordedMessages {
public:
    explicit RecordedMessages(Function (*install)(Function))
        : m_install(install)
        , m_previous(install(MessageRecorder::Show))
    {
        MessageRecorder::Reset();
    }
    ~RecordedMessages() { m_install(m_previous); }

    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

private:
    Function (*m_install)(Function);
    Function m_previous;
};
