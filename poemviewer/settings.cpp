// Reads the viewer's settings from its own INI file in the home directory.
#include "settings.h"

#include "filenames.h"
#include "poemapp.h"

#include <wx/fileconf.h>
#include <wx/log.h>

#include <climits>

// Reads one setting into its variable when it is an integer from lowest to highest.
static void ReadInteger(const wxFileConfig& config, const char* key, int& variable, long lowest = INT_MIN,
                        long highest = INT_MAX)
{
    long value = 0;
    if (!config.Read(wxString(SETTINGS_SECTION) + "/" + key, &value) || value < lowest || value > highest)
        return;
    variable = static_cast<int>(value);
}

wxString SettingsFileName()
{
    return HomeFolder() + "/." + SETTINGS_NAME;
}

void ReadPreferences()
{
    // An unreadable file counts as a missing one; the library would otherwise report it.
    wxLogNull quiet;
    wxFileConfig config(wxEmptyString, wxEmptyString, SettingsFileName(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    ReadInteger(config, FONT_SIZE_KEY, PointSize, LOWEST_STORED_POINT_SIZE, LARGEST_POINT_SIZE);
    ReadInteger(config, X_KEY, FrameX);
    ReadInteger(config, Y_KEY, FrameY);
}
