// Reads the viewer's settings from its own INI file in the home directory.
#include "settings.h"

#include "poemapp.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include <climits>

static void ReadInteger(const wxFileConfig& config, const char* key, int& variable)
{
    long value = 0;
    if (!config.Read(wxString(SETTINGS_SECTION) + "/" + key, &value) || value < INT_MIN || value > INT_MAX)
        return;
    variable = static_cast<int>(value);
}

wxString SettingsFileName()
{
    return wxFileConfig::GetLocalFileName(SETTINGS_NAME);
}

void ReadPreferences()
{
    // An unreadable file counts as a missing one; the library would otherwise report it.
    wxLogNull quiet;
    wxFileConfig config(wxEmptyString, wxEmptyString, SettingsFileName(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    ReadInteger(config, FONT_SIZE_KEY, PointSize);
    ReadInteger(config, X_KEY, FrameX);
    ReadInteger(config, Y_KEY, FrameY);
}
