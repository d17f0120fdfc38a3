// Page layout of the loaded poem: fonts, pens, corner icons, the page image and paging.
#pragma once

#include <wx/gdicmn.h>

#include <string>
#include <vector>

class PoemFrame;
class wxBitmap;
class wxDC;
class wxFont;
class wxIcon;
class wxPen;

constexpr int LINE_BUFFER_SIZE = 152;
constexpr int TITLE_BUFFER_SIZE = 152;
// The page adds this much to the text block in each direction, half on either side.
constexpr int PAGE_BORDER = 60;
// The largest page image the library can draw, in either direction.
constexpr int MAX_PAGE_EXTENT = 32767;
// A page image holds at most this many pixels (4 bytes each), so that the largest poem at the
// largest text size stays within a bearable amount of memory.
constexpr long long MAX_PAGE_PIXELS = 24LL * 1024 * 1024;
constexpr int CORNER_SIZE = 32;
constexpr int BAND_WIDTH = 10;
constexpr int BEVEL_INSET = 16;

constexpr const char* CONTINUED_SUFFIX = " (cont'd)";
constexpr const char* CONTINUED_LINE = "(cont'd)";

// Where each page of the loaded poem found so far starts, and the title it starts with (the
// TitleBuffer that the page before it left). Every page break and every forced break adds a page.
extern std::vector<int> PageStarts;
extern std::vector<std::string> PageTitles;
extern int PageNumber;
extern bool HasNextPage;

extern wxFont* NormalFont;
extern wxFont* BoldFont;
extern wxFont* ItalicFont;

extern wxPen* LightGreyPen;
extern wxPen* GreyPen;
extern wxPen* WhitePen;

extern wxIcon* TopLeftIcon;
extern wxIcon* TopRightIcon;
extern wxIcon* BottomLeftIcon;
extern wxIcon* BottomRightIcon;

// The largest page image the frame can show on its screen, found by LayoutPage. A page breaks
// before it would grow taller, and is no wider: a line wider than that is cut at the sides.
extern wxSize PageRoom;

extern wxBitmap* PageBitmap;
// How many times a page was laid out since the program started.
extern int LayoutCount;
extern int PageWidth;
extern int PageHeight;
extern int LineHeight;
// The line being handled (at most LINE_BUFFER_SIZE - 1 bytes) and the remembered title with
// its " (cont'd)" (at most TITLE_BUFFER_SIZE - 1 bytes).
extern std::string LineBuffer;
extern std::string TitleBuffer;

void CreatePens();
// Makes NormalFont, BoldFont and ItalicFont at PointSize, in place of the ones before.
void CreateFonts();
void DeleteFonts();
void CreateCornerIcons();

// The page image of a text block: its border around it, no wider than PageRoom and within what
// the library can draw.
wxSize PageImageSize(int blockWidth, int blockHeight);
// The measuring pass (draw false) finds where the page on show ends and the size of its text
// block; the drawing pass paints the page that the measuring pass before it found, its lines where
// they were measured, on a page of width x height. Both leave the block's size in width and height.
void ScanPage(wxDC& dc, bool draw, int& width, int& height);
void LayoutPage(PoemFrame* frame);
// Lays the page on show out again when the frame's title bar and borders are no longer those its
// layout counted: a window manager tells them only once it has put its frame around the window.
void FollowDecorations(PoemFrame* frame);
void NextPage(PoemFrame* frame);
void PreviousPage(PoemFrame* frame);
void LoadRandomPoem();
void UpdateMax(int& value, int candidate);
