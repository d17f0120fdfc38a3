// The drawing resources every part of the card table shares, made on first use.
#pragma once

class wxColour;
class wxBrush;

wxColour* TableColour(); // dark green of the table
wxBrush* TableBrush();   // solid brush of the table colour
wxColour* TextColour();  // black text
