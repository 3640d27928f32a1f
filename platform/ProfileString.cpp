/*
 * Reads and writes single values in section-and-key text files. Both directions load the whole
 * file, cut it into lines that are only offsets into the text, and let FindSection locate the key
 * or the place for a new one. Nothing is cached, so each call sees the file as it is at that
 * moment. The writer changes one spot of the loaded text and replaces the file as a whole, which
 * is how comments, blank lines and unknown lines survive.
 */
#include "ProfileString.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// One line of the file: where its text lies and where its line end (if any) stops.
struct Line {
    std::size_t Begin;
    // End is where the line's text stops and Next where the following line starts; the two are
    // equal only for a last line without a line end.
    std::size_t End;
    std::size_t Next;
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        std::size_t next = end + 1;
        // CR followed by LF is one line end; a lone CR or a lone LF also ends a line.
        if (text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds A to Z only, independent of the locale; other letters have to match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// What a line says: a section header, an entry, or nothing the reader uses.
struct Parsed {
    enum Kind { Other, Section, Entry } What = Other;
    std::string_view Name;
    std::string_view Value;
};

// The views in the result point into the caller's text, which has to outlive them and stay
// unchanged.
Parsed ParseLine(std::string_view line) {
    line = Trim(line);
    Parsed parsed;
    if (line.empty() || line.front() == ';')
        return parsed;
    if (line.front() == '[') {
        line.remove_prefix(1);
        const std::size_t close = line.find(']');
        // Without a "]" the position is npos and substr takes the rest of the line, so "[Game"
        // still opens the section Game.
        parsed.What = Parsed::Section;
        parsed.Name = Trim(line.substr(0, close));
        return parsed;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.Name = Trim(line.substr(0, equals));
    // A line such as "=5" has no name and stays Other.
    if (parsed.Name.empty())
        return parsed;
    parsed.What = Parsed::Entry;
    // Only the first "=" divides the line: "a=b=c" is the name a with the value "b=c".
    parsed.Value = Trim(line.substr(equals + 1));
    return parsed;
}

// A file that is not there gives no text with unreadable false, so that the writer may start from
// nothing. A folder in its place or a failed read sets unreadable, which stops the writer from
// replacing contents it has not seen.
std::optional<std::string> ReadWhole(const std::string& path, bool& unreadable) {
    unreadable = false;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    if (!std::filesystem::is_regular_file(path, error)) {
        unreadable = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        unreadable = true;
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        unreadable = true;
        return std::nullopt;
    }
    return text;
}

// Where a section's lines lie in the file: the header, and the line after its last entry.
struct SectionSpan {
    std::optional<std::size_t> Header;
    // An index into the lines, which equals their count when the section runs to the end of the
    // file.
    std::size_t InsertAt = 0;
    std::optional<std::size_t> KeyLine;
};

SectionSpan FindSection(const std::string& text, const std::vector<Line>& lines,
                        std::string_view section, std::string_view key) {
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed parsed =
            ParseLine(std::string_view(text).substr(lines[i].Begin, lines[i].End - lines[i].Begin));
        if (parsed.What == Parsed::Section) {
            // The next header of whatever name ends the section, so a second section of the same
            // name is not searched.
            if (span.Header)
                break;
            if (SameName(parsed.Name, section)) {
                span.Header = i;
                span.InsertAt = i + 1;
            }
        } else if (parsed.What == Parsed::Entry && span.Header) {
            // Moves past entries only, so blank lines and comments at the section's end stay
            // behind a new entry: for "[A]", "x=1", "", "[B]" it becomes 2.
            span.InsertAt = i + 1;
            if (!span.KeyLine && SameName(parsed.Name, key))
                span.KeyLine = i;
        }
    }
    return span;
}

bool HasBreak(std::string_view text) {
    // The length 3 is given because the NUL would otherwise end the set instead of belonging to
    // it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

// An environment variable that is set but empty counts as missing. With neither variable usable,
// the file lies in the current folder.
std::string ProfileFilePath(const std::string& fileName) {
    if (fileName.find('/') != std::string::npos)
        return fileName;
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::string(home) + "/.config";
    else
        folder = ".";
    return folder + "/" + fileName;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName) {
    // The default goes through the same cuts at the end as a value from the file.
    std::string result = defaultValue;
    bool unreadable = false;
    if (const auto text = ReadWhole(ProfileFilePath(fileName), unreadable)) {
        const std::vector<Line> lines = SplitLines(*text);
        const SectionSpan span = FindSection(*text, lines, section, key);
        if (span.KeyLine) {
            const Line& line = lines[*span.KeyLine];
            std::string_view value =
                ParseLine(std::string_view(*text).substr(line.Begin, line.End - line.Begin)).Value;
            // Two characters are needed, so a lone quote stays as it is, and so do quotes that
            // differ at the two ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            result.assign(value);
        }
    }
    if (const std::size_t nul = result.find('\0'); nul != std::string::npos)
        result.resize(nul);
    // A size of 10 leaves up to 9 characters; 0 and 1 both leave none, and 0 is handled apart
    // because 0 - 1 would wrap to a huge number.
    result.resize(std::min(result.size(), bufferSize == 0 ? 0 : bufferSize - 1));
    return result;
}

// Returns 1 for refused text, 2 for an unreadable file, 3 when the temporary file cannot be
// written and 4 when the rename fails.
int WritePrivateProfileString(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& fileName) {
    // A blank key is refused as well: ParseLine would not find it again, and each write would add
    // one more line.
    if (HasBreak(section) || HasBreak(key) || HasBreak(value) ||
        section.find(']') != std::string::npos || key.find('=') != std::string::npos ||
        Trim(key).empty())
        return 1;
    const std::string path = ProfileFilePath(fileName);
    bool unreadable = false;
    std::string text = ReadWhole(path, unreadable).value_or(std::string());
    if (unreadable)
        return 2;

    const std::vector<Line> lines = SplitLines(text);
    std::string lineEnd = "\n";
    // New lines end as the file's first line does, so a CR LF file stays one. An empty file, or a
    // single line without an end, gets LF.
    if (!lines.empty() && lines.front().Next > lines.front().End)
        lineEnd = text.substr(lines.front().End, lines.front().Next - lines.front().End);
    const std::string entry = key + "=" + value;

    const SectionSpan span = FindSection(text, lines, section, key);
    if (span.KeyLine) {
        const Line& line = lines[*span.KeyLine];
        // Only the text up to End is replaced; the line keeps its own line end.
        text.replace(line.Begin, line.End - line.Begin, entry);
    } else if (span.Header) {
        if (span.InsertAt < lines.size()) {
            text.insert(lines[span.InsertAt].Begin, entry + lineEnd);
        } else {
            // A last line without an end gets one first, or the entry would be joined to it.
            if (!lines.empty() && lines.back().Next == lines.back().End)
                text += lineEnd;
            text += entry + lineEnd;
        }
    } else {
        if (!lines.empty() && lines.back().Next == lines.back().End)
            text += lineEnd;
        text += "[" + section + "]" + lineEnd + entry + lineEnd;
    }

    // Written beside the file and renamed over it, so that a failed write never leaves half a
    // settings file behind.
    std::error_code error;
    const std::filesystem::path target(path);
    // The error is not looked at here: without the folder, opening the temporary file fails below.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    const std::filesystem::path temporary = target.string() + ".new";
    {
        // The block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return 3;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return 3;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return 4;
    }
    return 0;
}
