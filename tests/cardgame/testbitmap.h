// A bitmap to draw on in tests, with its pixels read back.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <ostream>

// Lets test failures show colours as #rrggbb.
inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << colour.GetAsString(wxC2S_HTML_SYNTAX);
}

inline void PrintTo(const wxPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

class TestBitmap {
public:
    TestBitmap(int width, int height, const wxColour& ground)
        : m_bitmap(width, height, 24)
        , m_dc(m_bitmap)
    {
        m_dc.SetBackground(wxBrush(ground));
        m_dc.Clear();
    }

    wxMemoryDC& Dc() { return m_dc; }

    wxImage Image()
    {
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return image;
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

inline wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The first pixel where the two images differ, for a readable failure; (-1, -1) when they are the same.
inline wxPoint FirstDifference(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return wxPoint(0, 0);
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, pa += 3, pb += 3) {
        if (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2])
            return wxPoint(i % a.GetWidth(), i / a.GetWidth());
    }
    return wxPoint(-1, -1);
}
