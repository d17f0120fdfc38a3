// Poems whose lines can be read back from pixels, and pictures of what the screen shows.
#pragma once

#include "xserver.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>
#include <vector>

// Each coded line is a wide glyph, then its number in CODED_BITS glyphs, wide for 1 and narrow
// for 0, so that a picture of a page tells which lines it shows without reading any text. Even at
// the largest text size a coded line is narrower than the screen.
constexpr int CODED_BITS = 9;

std::string CodedLine(int number);
// The coded lines first to last, each ended by a line feed.
std::string CodedLines(int first, int last);

struct ReadLine {
    int number;
    int top;    // rows of the picture the line's ink spans
    int bottom;
};

// The coded lines standing whole in the part of the picture that page covers (the page may reach
// past the picture's edges), top to bottom. The decoration around the text is not read.
std::vector<ReadLine> ReadCodedLines(const wxImage& picture, const wxRect& page);
std::vector<int> Numbers(const std::vector<ReadLine>& lines);
// first, first + 1, ..., last.
std::vector<int> Sequence(int first, int last);
// Empty when the lines seen are first to last in order, else where they part from that.
std::string LinesAmiss(const std::vector<int>& seen, int first, int last);

class wxWindow;

// Where on the screen the X server put a top-level window, and the size it gave it, asked of the
// server itself.
wxRect RealRect(wxWindow* topLevel);
wxSize RealSize(wxWindow* topLevel);
