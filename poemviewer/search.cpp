// Scanning the collection file for the search string, with the file's letters folded to lower case.
#include "search.h"

#include "collection.h"
#include "page.h"
#include "textprompt.h"

#include <cstdio>

std::string SearchString;
long LastMatchPoemStart = 0;
long LastMatchPosition = -1;
bool SearchAccepted = false;
bool ContinueSearch = false;

static constexpr int FOLD_BIT = 0x20;
static constexpr long NO_POEM = -1;

void Search(PoemFrame* frame, bool ask)
{
    if (!ask && !SearchString.empty()) {
        ContinueSearch = true;
        SearchAccepted = true;
    } else {
        wxString answer = PoemTextPrompt(SEARCH_PROMPT, SEARCH_CAPTION, wxString::FromUTF8(SearchString));
        SearchAccepted = !answer.empty();
        if (SearchAccepted)
            SearchString = answer.utf8_string();
    }
    if (SearchString.empty() || !SearchAccepted)
        return;

    long start = SearchFile();
    if (start == SEARCH_FILE_MISSING)
        return;
    if (start < 0) {
        LastMatchPoemStart = 0;
        ShowNotice(NOT_FOUND_TEXT, NOTICE_CAPTION);
        return;
    }
    LoadPoem(DataStem, start);
    LayoutPage(frame);
}

long SearchFile()
{
    const size_t length = SearchString.size();
    size_t matched = 0;
    long start = 0;
    long skipped = NO_POEM;
    if (ContinueSearch) {
        start = LastMatchPosition + 1;
        skipped = LastMatchPoemStart;
    } else {
        LastMatchPoemStart = 0;
    }

    std::string name = FormatWithName(DATA_FILE_PATTERN, DataStem);
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) {
        ErrorText = FormatWithName(DATA_FILE_MISSING_TEXT, name);
        ShowError(ErrorText, ERROR_CAPTION);
        return SEARCH_FILE_MISSING;
    }

    std::fseek(file, start, SEEK_SET);
    bool found = false;
    bool atEnd = false;
    while (!found) {
        int c = std::fgetc(file);
        if (c == EOF) {
            atEnd = true;
            break;
        }
        int folded = c | FOLD_BIT;
        // The typed byte counts as signed, so bytes from 0x80 up never match.
        int wanted = static_cast<signed char>(SearchString[matched]);
        if (folded == wanted && LastMatchPoemStart != skipped) {
            if (matched == 0)
                LastMatchPosition = std::ftell(file);
            if (matched == length - 1)
                found = true;
            ++matched;
        } else {
            matched = 0;
        }
        if (folded == '#') {
            if (std::fgetc(file) == EOF) {
                atEnd = true;
                break;
            }
            LastMatchPoemStart = std::ftell(file);
        }
    }
    std::fclose(file);

    if (atEnd)
        LastMatchPosition = -1;
    return found ? LastMatchPoemStart : -1;
}

void ResetSearch()
{
    SearchString.clear();
    LastMatchPoemStart = 0;
    LastMatchPosition = -1;
    SearchAccepted = false;
    ContinueSearch = false;
}
