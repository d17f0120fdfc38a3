// Start-up and shut-down of Lorvanic: everything the viewer uses is made and released here.
#include "poemapp.h"

#include "collection.h"
#include "commandline.h"
#include "page.h"
#include "poemcanvas.h"
#include "poemframe.h"
#include "settings.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/pen.h>

#include <cstdlib>
#include <ctime>

PoemFrame* TheFrame = nullptr;
wxMenu* ThePopupMenu = nullptr;
// Starts at the default; ReadPreferences replaces it only with a stored integer from 1 to 72.
int PointSize = DEFAULT_POINT_SIZE;
int FrameX = 0;
int FrameY = 0;

PoemApp::~PoemApp() = default;

bool PoemApp::OnInit()
{
    StartViewer(StemFromArguments(argv.GetArguments()));
    return true;
}

int PoemApp::OnExit()
{
    StopViewer();
    return 0;
}

wxAppConsole* CreatePoemApp()
{
    return new PoemApp;
}

std::string StemFromArguments(const wxArrayString& arguments)
{
    // Element 0 is the program name, so with no further argument the default stem is used.
    if (arguments.size() < 2)
        return DEFAULT_STEM;
    return ArgumentBytes(arguments[1]);
}

void StartViewer(const std::string& stem)
{
    AllocatePoemText();
    CreatePens();
    // The fonts are made from the stored size, so that the first page is drawn at it.
    ReadPreferences();
    CreateFonts();
    // Seeds std::rand, which PoemRandom draws from, so each run picks a different random poem.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The first page of the loaded poem always starts at offset 0.
    PageStarts[0] = 0;

    TheFrame = new PoemFrame(nullptr, ID_POEM_FRAME, PROGRAM_TITLE, wxPoint(FrameX, FrameY),
                             wxSize(START_FRAME_SIZE, START_FRAME_SIZE), POEM_FRAME_STYLE);
    TheFrame->SetCanvas(new PoemCanvas(TheFrame, ID_POEM_CANVAS, wxDefaultPosition, wxDefaultSize));
    ThePopupMenu = CreatePopupMenu();

    IndexStem = stem;
    DataStem = stem;
    CheckIndex();
    CreateCornerIcons();
    LoadRandomPoem();
    // The page is laid out before the frame is shown, so it appears at its laid-out size.
    LayoutPage(TheFrame);
    TheFrame->Show(true);
}

void StopViewer()
{
    // The frame and its popup menu are not freed here: the frame's destructor deletes the menu and
    // clears TheFrame.
    delete PageBitmap;
    PageBitmap = nullptr;
    delete LightGreyPen;
    delete GreyPen;
    delete WhitePen;
    LightGreyPen = GreyPen = WhitePen = nullptr;
    delete TopLeftIcon;
    delete TopRightIcon;
    delete BottomLeftIcon;
    delete BottomRightIcon;
    TopLeftIcon = TopRightIcon = BottomLeftIcon = BottomRightIcon = nullptr;
    DeleteFonts();
    ReleasePoemText();
}
