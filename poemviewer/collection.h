// The poem collection, its index file, the poem text buffer and the viewer's message boxes.
#pragma once

#include <cstddef>
#include <string>

constexpr int POEM_TEXT_SIZE = 10000;
constexpr int POEM_INDEX_SIZE = 600;
// The collection is read in blocks of this size wherever all of it is scanned.
constexpr size_t FILE_BLOCK_SIZE = 64 * 1024;

constexpr const char* DATA_FILE_PATTERN = "%s.dat";
constexpr const char* INDEX_FILE_PATTERN = "%s.idx";

constexpr const char* NOTICE_CAPTION = "Lorvanic";
constexpr const char* ERROR_CAPTION = "Lorvanic Error";

constexpr const char* INDEX_NOT_FOUND_TEXT = "Index file not found; will compile new one";
constexpr const char* INDEX_COMPILED_TEXT = "Poetry index compiled.";
constexpr const char* DATA_FILE_MISSING_TEXT = "Poetry data file %s not found\n";
constexpr const char* INDEX_NOT_CREATED_TEXT = "Poetry index file %s cannot be created\n";
constexpr const char* NO_SUCH_POEM_TEXT = "No such poem!";
constexpr const char* POEM_FILE_MISSING_TEXT = "Data file %s not found.";
constexpr const char* BUFFER_EXCEEDED_TEXT = "Poetry buffer exceeded.";

// The loaded poem: each line feed stored as CR LF, always ended by a NUL within the buffer.
extern char* PoemText;
extern int PoemIndex[POEM_INDEX_SIZE];
extern int PoemCount;
extern std::string IndexStem;
extern std::string DataStem;
extern int CurrentPoem;
extern bool IndexUsable;
extern std::string ErrorText;

// Allocates PoemText holding an empty text; ReleasePoemText frees it.
void AllocatePoemText();
void ReleasePoemText();

// Puts the file name in place of the "%s" of a pattern.
std::string FormatWithName(const char* pattern, const std::string& name);

void ShowError(const std::string& text, const std::string& caption);
void ShowNotice(const std::string& text, const std::string& caption);

void CheckIndex();
bool LoadIndex(const std::string& stem);
bool CompileIndex();
int PickRandomIndex();
// A negative position loads the poem at entry CurrentPoem of the index.
bool LoadPoem(const std::string& stem, long position);
