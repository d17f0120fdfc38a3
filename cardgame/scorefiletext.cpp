// Reading the score file line by line, as the configuration's own parser reads it.
#include "scorefiletext.h"

#include <wx/arrstr.h>
#include <wx/wxcrt.h>

#include <iterator>
#include <list>
#include <map>
#include <set>
#include <string>

namespace {

const char UTF8_MARK[] = "\xEF\xBB\xBF";

// The marks of the wide encodings, UTF-32 first: its little-endian mark begins with UTF-16's.
struct WideMark {
    const char* bytes;
    size_t unitSize;
    bool bigEndian;
};
const WideMark WIDE_MARKS[] = {
    {"\xFF\xFE\0\0", 4, false}, {"\0\0\xFE\xFF", 4, true}, {"\xFF\xFE", 2, false}, {"\xFE\xFF", 2, true}};
const char32_t HIGH_SURROGATE = 0xD800;
const char32_t LOW_SURROGATE = 0xDC00;
const char32_t AFTER_SURROGATES = 0xE000;
const char32_t LAST_CHARACTER = 0x10FFFF;
const char32_t SUPPLEMENTARY = 0x10000;
const wxUniChar COMMENT = '#';
const wxUniChar OTHER_COMMENT = ';';
const wxUniChar ESCAPE = '\\';
const wxUniChar QUOTE = '"';
const wxUniChar IMMUTABLE = '!';
const wxUniChar SEPARATOR = '/';
const char32_t REPLACEMENT_CHARACTER = 0xFFFD;
const wxUniChar REPLACEMENT = REPLACEMENT_CHARACTER;

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF. The library's own
// decoder takes all of these and then cannot write them back.
bool IsUtf8(const char* bytes, size_t length)
{
    size_t at = 0;
    while (at < length) {
        const unsigned char lead = bytes[at];
        size_t following = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead == 0xE0) {
            following = 2;
            low = 0xA0;
        } else if (lead == 0xED) {
            following = 2;
            high = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            following = 2;
        } else if (lead == 0xF0) {
            following = 3;
            low = 0x90;
        } else if (lead == 0xF4) {
            following = 3;
            high = 0x8F;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            following = 3;
        } else {
            return false;
        }
        if (length - at <= following)
            return false;
        for (size_t k = 1; k <= following; ++k) {
            const unsigned char next = bytes[at + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        at += following + 1;
    }
    return true;
}

void AppendUtf8(std::string* text, char32_t character)
{
    if (character < 0x80) {
        *text += char(character);
        return;
    }
    const int following = character < 0x800 ? 1 : character < SUPPLEMENTARY ? 2 : 3;
    static const unsigned char LEADS[] = {0, 0xC0, 0xE0, 0xF0};
    *text += char(LEADS[following] | (character >> (6 * following)));
    for (int k = following - 1; k >= 0; --k)
        *text += char(0x80 | ((character >> (6 * k)) & 0x3F));
}

char32_t UnitAt(const std::string& bytes, size_t at, const WideMark& mark)
{
    char32_t unit = 0;
    for (size_t k = 0; k < mark.unitSize; ++k)
        unit = unit << 8 | static_cast<unsigned char>(bytes[at + (mark.bigEndian ? k : mark.unitSize - 1 - k)]);
    return unit;
}

// A text in a wide encoding as UTF-8. A lone surrogate, a code beyond the last character or a unit
// cut short by the end of the file becomes a replacement character, which spoils only its own line.
std::string Utf8OfWide(const std::string& bytes, const WideMark& mark)
{
    std::string text;
    size_t at = mark.unitSize;
    while (at + mark.unitSize <= bytes.size()) {
        char32_t character = UnitAt(bytes, at, mark);
        at += mark.unitSize;
        const bool high = character >= HIGH_SURROGATE && character < LOW_SURROGATE;
        if (mark.unitSize == 2 && high && at + 2 <= bytes.size()) {
            const char32_t low = UnitAt(bytes, at, mark);
            if (low >= LOW_SURROGATE && low < AFTER_SURROGATES) {
                character = SUPPLEMENTARY + ((character - HIGH_SURROGATE) << 10) + (low - LOW_SURROGATE);
                at += 2;
            }
        }
        if ((character >= HIGH_SURROGATE && character < AFTER_SURROGATES) || character > LAST_CHARACTER)
            character = REPLACEMENT_CHARACTER;
        AppendUtf8(&text, character);
    }
    if (at < bytes.size())
        AppendUtf8(&text, REPLACEMENT_CHARACTER);
    return text;
}

// The file's text as UTF-8 or single bytes, without a byte-order mark.
std::string NarrowText(const std::string& bytes)
{
    for (const WideMark& mark : WIDE_MARKS) {
        if (bytes.compare(0, mark.unitSize, mark.bytes, mark.unitSize) == 0)
            return Utf8OfWide(bytes, mark);
    }
    if (bytes.compare(0, sizeof UTF8_MARK - 1, UTF8_MARK) == 0)
        return bytes.substr(sizeof UTF8_MARK - 1);
    return bytes;
}

wxString DecodedLine(const char* bytes, size_t length)
{
    wxString line = IsUtf8(bytes, length) ? wxString::FromUTF8(bytes, length) : wxString::From8BitData(bytes, length);
    // The configuration writes a line only up to a NUL, and its line break with it.
    for (wxUniCharRef character : line) {
        if (character == 0)
            character = REPLACEMENT;
    }
    return line;
}

// A backslash takes the character after it as it is; a lone one at the end is dropped.
wxString UnescapedName(const wxString& text)
{
    wxString name;
    for (size_t at = 0; at < text.length(); ++at) {
        if (text[at] == ESCAPE && ++at == text.length())
            break;
        name += text[at];
    }
    return name;
}

// The group a group line opens, told apart as the configuration does: without regard to case,
// empty components skipped. False for a path through "." or "..", which the configuration resolves
// in ways of its own and may complain about; the store never writes one.
bool GroupOf(const wxString& path, wxString* group)
{
    group->clear();
    for (const wxString& part : wxSplit(path, SEPARATOR, '\0')) {
        if (part.empty())
            continue;
        if (part == "." || part == "..")
            return false;
        *group << SEPARATOR << part.Lower();
    }
    return true;
}

// The configuration complains about a value that ends in a lone backslash, or that is quoted and
// holds another quote before its last character.
bool ReadsQuietly(const wxString& value)
{
    const bool quoted = value.StartsWith(QUOTE);
    for (size_t at = quoted ? 1 : 0; at < value.length(); ++at) {
        if (value[at] == ESCAPE) {
            if (++at == value.length())
                return false;
        } else if (quoted && value[at] == QUOTE && at + 1 != value.length()) {
            return false;
        }
    }
    return true;
}

// The value escaped as the configuration writes a text, so that it reads back as these characters.
wxString Literal(const wxString& value)
{
    const bool quoted = value.StartsWith(QUOTE);
    wxString literal;
    for (wxUniChar character : value) {
        if (character == ESCAPE || (quoted && character == QUOTE))
            literal += ESCAPE;
        literal += character;
    }
    return quoted ? QUOTE + literal + QUOTE : literal;
}

// Follows the lines in order, knowing the groups and keys the configuration has seen so far, and
// puts the lines under a second line for a group after that group's own, in the order of the file.
class LineCleaner {
public:
    void Add(const wxString& line);
    wxString Text() const;

private:
    using Lines = std::list<wxString>;

    void GroupLine(const wxString& line, size_t open);
    wxString KeyLine(const wxString& line, size_t start);
    void Put(const wxString& line);

    Lines m_lines;
    Lines::iterator m_next = m_lines.end();
    // Each group opened so far, with the last of its lines.
    std::map<wxString, Lines::iterator> m_groupEnds;
    std::map<wxString, Lines::iterator>::iterator m_group = m_groupEnds.end();
    // Under a damaged group line: its lines would land in the group above.
    bool m_outOfGroup = false;
    std::set<wxString> m_keys;
};

void LineCleaner::Add(const wxString& line)
{
    size_t start = 0;
    while (start < line.length() && wxIsspace(line[start]))
        ++start;
    if (start == line.length() || line[start] == COMMENT || line[start] == OTHER_COMMENT)
        Put(line);
    else if (line[start] == '[')
        GroupLine(line, start);
    else
        Put(KeyLine(line, start));
}

wxString LineCleaner::Text() const
{
    wxString text;
    for (const wxString& line : m_lines)
        text << line << '\n';
    return text;
}

void LineCleaner::Put(const wxString& line)
{
    const Lines::iterator put = m_lines.insert(m_next, line);
    if (m_group != m_groupEnds.end())
        m_group->second = put;
}

void LineCleaner::GroupLine(const wxString& line, size_t open)
{
    size_t close = open + 1;
    while (close < line.length() && line[close] != ']') {
        if (line[close] == ESCAPE)
            ++close;
        ++close;
    }
    wxString group;
    m_outOfGroup = close >= line.length() || !GroupOf(UnescapedName(line.substr(open + 1, close - open - 1)), &group);
    m_next = m_lines.end();
    if (m_outOfGroup) {
        m_group = m_groupEnds.end();
        Put(COMMENT + line);
        return;
    }
    // A second line for one group is the library's assertion; the library would have read the
    // keys under it into the group all the same.
    m_group = m_groupEnds.find(group);
    if (m_group != m_groupEnds.end()) {
        m_next = std::next(m_group->second);
        Put(COMMENT + line);
        return;
    }
    m_group = m_groupEnds.emplace(group, m_lines.end()).first;
    const size_t rest = line.find_first_not_of(" \t", close + 1);
    if (rest == wxString::npos || line[rest] == COMMENT || line[rest] == OTHER_COMMENT)
        Put(line);
    else
        Put(line.substr(0, close + 1) + " " + COMMENT + line.substr(close + 1));
}

wxString LineCleaner::KeyLine(const wxString& line, size_t start)
{
    if (m_outOfGroup)
        return COMMENT + line;
    size_t equals = start;
    while (equals < line.length() && line[equals] != '=') {
        if (line[equals] == ESCAPE)
            ++equals;
        ++equals;
    }
    if (equals >= line.length())
        return COMMENT + line;
    // An empty key is the library's assertion, a repeated one its warning; a key it keeps from
    // changes would warn when the store writes it.
    wxString name = line.substr(start, equals - start);
    const wxString key = UnescapedName(name.Trim()).Lower();
    const wxString group = m_group == m_groupEnds.end() ? wxString() : m_group->first;
    if (key.empty() || key[0] == IMMUTABLE || !m_keys.insert(group + '\n' + key).second)
        return COMMENT + line;
    size_t value = equals + 1;
    while (value < line.length() && wxIsspace(line[value]))
        ++value;
    if (ReadsQuietly(line.substr(value)))
        return line;
    return line.substr(0, value) + Literal(line.substr(value));
}

} // namespace

wxString ScoreFileText(const std::string& file)
{
    const std::string bytes = NarrowText(file);
    LineCleaner cleaner;
    // Lines end where the configuration ends them: at CR LF, LF or a lone CR.
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        cleaner.Add(DecodedLine(bytes.data() + start, end - start));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return cleaner.Text();
}
