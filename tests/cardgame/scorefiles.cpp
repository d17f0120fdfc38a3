// Score files for tests, in the private test HOME.
#include "scorefiles.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <filesystem>

wxString FreshScoreFileName()
{
    static int counter = 0;
    wxString name = wxString::Format("scores-%d", ++counter);
    if (wxFileExists(ScoreFilePath(name)))
        wxRemoveFile(ScoreFilePath(name));
    return name;
}

wxString ScoreFilePath(const wxString& appName)
{
    return wxGetHomeDir() + "/" + appName;
}

void WriteScoreFile(const wxString& appName, const wxString& text)
{
    wxFFile file(ScoreFilePath(appName), "w");
    file.Write(text, wxConvUTF8);
}

wxString ReadScoreFile(const wxString& appName)
{
    wxString text;
    if (!wxFileExists(ScoreFilePath(appName)))
        return text;
    wxFFile file(ScoreFilePath(appName), "r");
    file.ReadAll(&text, wxConvUTF8);
    return text;
}

wxString GroupLines(const wxString& fileText, const wxString& groupLine)
{
    wxString lines;
    bool inGroup = false;
    wxStringTokenizer tokens(fileText, "\n");
    while (tokens.HasMoreTokens()) {
        const wxString line = tokens.GetNextToken();
        if (line.StartsWith("["))
            inGroup = line == groupLine;
        else if (inGroup)
            lines << line << "\n";
    }
    return lines;
}

wxArrayString FolderEntries(const wxString& folder)
{
    wxArrayString names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.ToStdString()))
        names.Add(wxString(entry.path().filename().string()));
    names.Sort();
    return names;
}

ScopedHome::ScopedHome(const wxString& folder)
    : m_previous(wxGetHomeDir())
{
    wxSetEnv("HOME", folder);
}

ScopedHome::~ScopedHome()
{
    wxSetEnv("HOME", m_previous);
}
