// Coded poem lines, reading them back from a picture of a page, and pictures of the screen.
#include "pagereader.h"

#include "page.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <wx/window.h>

#include <dlfcn.h>

#include <algorithm>

// Last: Xlib's names would clash with the library's.
#include <X11/Xlib.h>

namespace {

const char WIDE = 'o';
const char NARROW = 'i';
// Blob widths, as parts of the widest blob of the row: anything between is no coded glyph.
const double NARROW_AT_MOST = 0.45;
const double WIDE_AT_LEAST = 0.7;
// Inside the bevel and clear of the corner ornaments only text has ink.
const int TEXT_INSET = BEVEL_INSET + 3;

bool Ink(const wxImage& picture, int x, int y)
{
    const unsigned char* pixel = picture.GetData() + 3 * (size_t(y) * picture.GetWidth() + x);
    return pixel[0] + pixel[1] + pixel[2] < 300;
}

// Decodes one row of text from its glyph blobs; -1 when it is no coded line.
int Decode(const std::vector<int>& widths)
{
    if (widths.size() != size_t(CODED_BITS + 1))
        return -1;
    const double widest = *std::max_element(widths.begin(), widths.end());
    int number = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const double part = widths[i] / widest;
        if (part > NARROW_AT_MOST && part < WIDE_AT_LEAST)
            return -1;
        const int bit = part >= WIDE_AT_LEAST;
        if (i == 0 && !bit)
            return -1;
        if (i > 0)
            number = number * 2 + bit;
    }
    return number;
}

} // namespace

std::string CodedLine(int number)
{
    std::string line(1, WIDE);
    for (int bit = CODED_BITS - 1; bit >= 0; --bit) {
        line += ' ';
        line += (number >> bit) & 1 ? WIDE : NARROW;
    }
    return line;
}

std::string CodedLines(int first, int last)
{
    std::string text;
    for (int number = first; number <= last; ++number)
        text += CodedLine(number) + "\n";
    return text;
}

std::vector<ReadLine> ReadCodedLines(const wxImage& picture, const wxRect& page)
{
    const wxRect text(page.x + TEXT_INSET, page.y + TEXT_INSET, page.width - 2 * TEXT_INSET,
                      page.height - 2 * TEXT_INSET);
    const wxRect seen = text.Intersect(wxRect(picture.GetSize()));
    auto inCorner = [&](int x, int y) {
        const bool side = x < page.x + CORNER_SIZE || x >= page.GetRight() + 1 - CORNER_SIZE;
        const bool end = y < page.y + CORNER_SIZE || y >= page.GetBottom() + 1 - CORNER_SIZE;
        return side && end;
    };
    auto rowInk = [&](int y) {
        for (int x = seen.x; x <= seen.GetRight(); ++x) {
            if (!inCorner(x, y) && Ink(picture, x, y))
                return true;
        }
        return false;
    };

    std::vector<ReadLine> lines;
    for (int y = seen.y; y <= seen.GetBottom(); ++y) {
        if (!rowInk(y))
            continue;
        const int top = y;
        while (y + 1 <= seen.GetBottom() && rowInk(y + 1))
            ++y;
        const int bottom = y;
        // A row cut by the edge of what is seen is not whole.
        if (top == seen.y || bottom == seen.GetBottom())
            continue;
        std::vector<int> widths;
        int run = 0;
        for (int x = seen.x; x <= seen.GetRight() + 1; ++x) {
            bool ink = false;
            for (int row = top; row <= bottom && x <= seen.GetRight() && !ink; ++row)
                ink = !inCorner(x, row) && Ink(picture, x, row);
            if (ink) {
                ++run;
            } else if (run > 0) {
                widths.push_back(run);
                run = 0;
            }
        }
        const int number = Decode(widths);
        if (number >= 0)
            lines.push_back({number, top, bottom});
    }
    return lines;
}

std::vector<int> Numbers(const std::vector<ReadLine>& lines)
{
    std::vector<int> numbers;
    for (const ReadLine& line : lines)
        numbers.push_back(line.number);
    return numbers;
}

std::vector<int> Sequence(int first, int last)
{
    std::vector<int> numbers;
    for (int number = first; number <= last; ++number)
        numbers.push_back(number);
    return numbers;
}

// The library's screen context shows what the screen held some while ago, so the pixels are
// asked of the X server.
std::string LinesAmiss(const std::vector<int>& seen, int first, int last)
{
    size_t same = 0;
    while (same < seen.size() && seen[same] == first + int(same))
        ++same;
    if (same == seen.size() && first + int(same) == last + 1)
        return "";
    const std::string after = same == 0 ? "from the start" : "after line " + std::to_string(seen[same - 1]);
    const std::string next = same < seen.size() ? "line " + std::to_string(seen[same]) : "nothing";
    return after + " came " + next + " (" + std::to_string(seen.size()) + " lines seen)";
}

// The toolkit's and Xlib's own calls, found in the running program, so that no header of theirs
// is needed.
wxRect RealRect(wxWindow* topLevel)
{
    using WidgetWindow = void* (*)(void*);
    using WindowId = unsigned long (*)(void*);
    using DefaultDisplay = void* (*)();
    using Sync = int (*)(void*, int);
    using Geometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                             unsigned*);
    using Translate = int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowId = reinterpret_cast<WindowId>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    static const auto display = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    static const auto geometry = reinterpret_cast<Geometry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
    static const auto translate = reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "XTranslateCoordinates"));
    if (!widgetWindow || !windowId || !display || !sync || !geometry || !translate)
        return wxRect();
    void* window = widgetWindow(topLevel->GetHandle());
    if (!window)
        return wxRect();
    sync(display(), 0);
    unsigned long root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    const unsigned long id = windowId(window);
    if (!geometry(display(), id, &root, &x, &y, &width, &height, &border, &depth))
        return wxRect();
    unsigned long child = 0;
    if (!translate(display(), id, root, 0, 0, &x, &y, &child))
        return wxRect();
    return wxRect(x, y, int(width), int(height));
}

wxSize RealSize(wxWindow* topLevel)
{
    return RealRect(topLevel).GetSize();
}
