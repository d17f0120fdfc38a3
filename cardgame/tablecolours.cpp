// Shared table colours; made once, kept for the whole run.
#include "tablecolours.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

// Each pointer stays null until its accessor first runs. From then on it holds an object that is
// kept for the rest of the run.
static wxColour* TheTableColour = nullptr;
static wxBrush* TheTableBrush = nullptr;
static wxColour* TheTextColour = nullptr;

wxColour* TableColour()
{
    if (!TheTableColour)
        TheTableColour = new wxColour(0, 128, 0);
    return TheTableColour;
}

wxBrush* TableBrush()
{
    // The brush is built from TableColour(), so asking for the brush first also makes the colour.
    if (!TheTableBrush)
        TheTableBrush = new wxBrush(*TableColour(), wxBRUSHSTYLE_SOLID);
    return TheTableBrush;
}

wxColour* TextColour()
{
    if (!TheTextColour)
        TheTextColour = new wxColour(wxTheColourDatabase->Find("BLACK"));
    return TheTextColour;
}
