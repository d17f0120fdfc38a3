// Shared test fixtures of the poem viewer: a scratch directory for the files, and a running viewer.
#pragma once

#include "messagebox.h"
#include "textprompt.h"

#include <gtest/gtest.h>

#include <wx/weakref.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class PoemFrame;
class wxWindow;

// A directory of its own for each test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();

    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string m_path;
};

// Answers the search prompt from a queue (empty when it runs out) and records the questions.
struct PromptRecorder {
    static wxString Ask(const wxString& message, const wxString& caption, const wxString& defaultValue);
    // Answers as Ask does, but only after a real modal box has stood for a while, as the library's
    // prompt does (see MessageRecorder::ShowModal); whileModal runs once inside its loop.
    static wxString AskModal(const wxString& message, const wxString& caption, const wxString& defaultValue);
    static void Reset();

    struct Question {
        wxString message;
        wxString caption;
        wxString defaultValue;
    };
    static std::vector<Question> asked;
    static std::deque<wxString> answers;
    static std::function<void()> whileModal;
};

// Puts every program-wide variable back as a fresh process has it, records message boxes and prompts.
class PoemTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDirectory m_directory;
    std::string m_stem;
    // The program's own prompt, for tests that need the library's dialog itself.
    TextPromptFunction m_previousPrompt = nullptr;

private:
    MessageBoxFunction m_previousBox = nullptr;
};

// Lays pages out without the frame, with the fonts, pens and icons the viewer makes at start-up.
class DrawingTest : public PoemTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Starts the whole viewer on a collection written into the scratch directory.
class ViewerTest : public PoemTest {
protected:
    void TearDown() override;

    void Start(const std::string& collection);
    // Ends the running viewer as the program does, so that a test may start another.
    void Stop();
    void Command(int id);
    void Key(int code);
    bool FrameClosed() const;

    wxWeakRef<PoemFrame> m_frame;
};
