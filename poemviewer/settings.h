// The viewer's three integer settings, read once at start-up and never written.
#pragma once

#include <wx/string.h>

constexpr const char* SETTINGS_NAME = "pennavel";
constexpr const char* SETTINGS_SECTION = "Lorvanic";
constexpr const char* FONT_SIZE_KEY = "FontSize";
constexpr const char* X_KEY = "X";
constexpr const char* Y_KEY = "Y";

// The viewer's INI file in the home directory, whatever name the program was started by.
wxString SettingsFileName();

// Reads "FontSize", "X" and "Y" into PointSize, FrameX and FrameY; a missing file, section or key,
// a value that is not an integer, or a size the viewer cannot show, leaves its variable as it is.
void ReadPreferences();
