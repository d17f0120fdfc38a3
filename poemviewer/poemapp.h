// The application object of Lorvanic and the program-wide variables of its frame and settings.
#pragma once

#include <wx/app.h>

#include <string>

class PoemFrame;
class wxMenu;

constexpr const char* DEFAULT_STEM = "pennavel";
constexpr const char* PROGRAM_TITLE = "Lorvanic";
constexpr int DEFAULT_POINT_SIZE = 12;
// The library makes no font below one point. Bigger text stops at the largest size, where a page
// that holds a single line still fits the page image's limit of pixels (page.h).
constexpr int LOWEST_STORED_POINT_SIZE = 1;
constexpr int LARGEST_POINT_SIZE = 72;
constexpr int START_FRAME_SIZE = 100;

extern PoemFrame* TheFrame;
extern wxMenu* ThePopupMenu;
extern int PointSize;
extern int FrameX;
extern int FrameY;

class PoemApp : public wxApp {
public:
    ~PoemApp() override;
    bool OnInit() override;
    int OnExit() override;
};

// The application factory the library calls at start-up.
wxAppConsole* CreatePoemApp();

// The stem of both files: the bytes of the first argument after the program name (as
// ByteArguments carries them), else DEFAULT_STEM.
std::string StemFromArguments(const wxArrayString& arguments);

// The start-up and shut-down work of the application object, for the stem of both files.
void StartViewer(const std::string& stem);
void StopViewer();
