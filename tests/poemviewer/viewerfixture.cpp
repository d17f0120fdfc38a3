// Scratch directories, the prompt recorder and the viewer fixtures.
#include "viewerfixture.h"

#include "collection.h"
#include "messagerecorder.h"
#include "page.h"
#include "poemapp.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "search.h"
#include "wxtest.h"

#include <wx/app.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// mkdtemp replaces the trailing XXXXXX in place with a unique name and creates that directory; if
// it fails, m_path stays empty.
ScratchDirectory::ScratchDirectory()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/lorvanic-XXXXXX";
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchDirectory::Write(const std::string& name, const std::string& content) const
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete as soon as Write returns.
    std::ofstream(Path(name), std::ios::binary) << content;
}

std::string ScratchDirectory::Read(const std::string& name) const
{
    std::ifstream file(Path(name), std::ios::binary);
    std::ostringstream content;
    // Copies the whole file; a file that cannot be opened yields no characters, so Read returns an
    // empty string.
    content << file.rdbuf();
    return content.str();
}

bool ScratchDirectory::Exists(const std::string& name) const
{
    return std::filesystem::exists(Path(name));
}

// These are statics shared by every test; PoemTest::SetUp calls Reset so one test's questions and
// answers never reach the next.
std::vector<PromptRecorder::Question> PromptRecorder::asked;
std::deque<wxString> PromptRecorder::answers;
std::function<void()> PromptRecorder::whileModal;

wxString PromptRecorder::Ask(const wxString& message, const wxString& caption, const wxString& defaultValue)
{
    asked.push_back({message, caption, defaultValue});
    // Once the queue has run out, every prompt is answered with an empty string.
    if (answers.empty())
        return wxString();
    wxString answer = answers.front();
    answers.pop_front();
    return answer;
}

wxString PromptRecorder::AskModal(const wxString& message, const wxString& caption, const wxString& defaultValue)
{
    // The message box stand-in provides the loop; what it records and answers belongs to boxes.
    std::deque<int> boxAnswers = std::move(MessageRecorder::answers);
    std::function<void()> boxAction = std::move(MessageRecorder::whileModal);
    MessageRecorder::answers.clear();
    MessageRecorder::whileModal = std::move(whileModal);
    whileModal = nullptr;
    MessageRecorder::ShowModal(message, caption, wxOK | wxCANCEL, nullptr);
    // Drops the entry that ShowModal's Show just pushed, so MessageRecorder::shown lists only real
    // message boxes.
    MessageRecorder::shown.pop_back();
    MessageRecorder::answers = std::move(boxAnswers);
    MessageRecorder::whileModal = std::move(boxAction);
    // The prompt's own answer is taken only after the box has closed.
    return Ask(message, caption, defaultValue);
}

void PromptRecorder::Reset()
{
    asked.clear();
    answers.clear();
    whileModal = nullptr;
}

void PoemTest::SetUp()
{
    MessageRecorder::Reset();
    PromptRecorder::Reset();
    // The program's own box and prompt functions are kept so that TearDown can put them back.
    m_previousBox = SetPoemMessageBox(MessageRecorder::Show);
    m_previousPrompt = SetPoemTextPrompt(PromptRecorder::Ask);
    m_stem = m_directory.Path("poems");

    // Resets the program-wide layout state: one page that starts at 0 with an empty title, and
    // page room of MAX_PAGE_EXTENT each way.
    PointSize = DEFAULT_POINT_SIZE;
    FrameX = 0;
    FrameY = 0;
    PoemCount = 0;
    CurrentPoem = -1;
    IndexUsable = false;
    PageNumber = 0;
    HasNextPage = false;
    PageStarts.assign(1, 0);
    PageTitles.assign(1, std::string());
    PageRoom = wxSize(MAX_PAGE_EXTENT, MAX_PAGE_EXTENT);
    TitleBuffer.clear();
    ResetSearch();
    // Paired with ReleasePoemText in TearDown.
    AllocatePoemText();
}

void PoemTest::TearDown()
{
    ReleasePoemText();
    SetPoemMessageBox(m_previousBox);
    SetPoemTextPrompt(m_previousPrompt);
}

void DrawingTest::SetUp()
{
    PoemTest::SetUp();
    CreatePens();
    CreateFonts();
    CreateCornerIcons();
}

void DrawingTest::TearDown()
{
    // The viewer stops before the base TearDown puts the program's message box back.
    StopViewer();
    PoemTest::TearDown();
}

void ViewerTest::Start(const std::string& collection)
{
    m_directory.Write("poems.dat", collection);
    // Releases the text that SetUp allocated before the viewer starts on the new collection.
    ReleasePoemText();
    StartViewer(m_stem);
    // A weak reference, so Stop and FrameClosed can tell when the frame has been deleted.
    m_frame = TheFrame;
    PumpEvents();
}

void ViewerTest::Stop()
{
    // Destroy only schedules the deletion; PumpEvents lets it happen before StopViewer runs and
    // TheFrame is cleared.
    if (m_frame)
        m_frame->Destroy();
    PumpEvents();
    StopViewer();
    TheFrame = nullptr;
}

void ViewerTest::TearDown()
{
    Stop();
    PoemTest::TearDown();
}

void ViewerTest::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    // The menu event goes straight to the frame's handlers, with no menu involved.
    TheFrame->ProcessWindowEvent(event);
}

void ViewerTest::Key(int code)
{
    wxKeyEvent event(wxEVT_CHAR);
    // Only the key code is set: no modifiers and no Unicode character.
    event.m_keyCode = code;
    TheFrame->GetCanvas()->ProcessWindowEvent(event);
}

bool ViewerTest::FrameClosed() const
{
    // Also true while a Destroy is still pending, before the weak reference clears.
    return !m_frame || wxTheApp->IsScheduledForDestruction(m_frame.get());
}
