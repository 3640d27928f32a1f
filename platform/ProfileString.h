#pragma once

#include <string>

// Initialisation files of "[section]" lines and "key=value" lines. Sections and keys are matched
// without regard to case; the first matching section and, within it, the first matching key
// count. A bare file name ("orvik.ini") lives in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config); a name with a folder is used as it is.

// The value of key in section, or defaultValue when the file, the section or the key is missing.
// Blanks around the value and one pair of enclosing quotes are dropped. The text is cut at the
// first NUL and to bufferSize - 1 characters, as a caller's buffer of that size would hold it.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName);

// Writes "key=value" into section: replaces the first line of that key, else adds the line after
// the section's last entry, else appends the section at the end. Every other line is kept as it
// was. Returns 0 on success; non-zero when the file cannot be read or written, or when a name or
// the value would break the file's line structure (a line break or NUL in any of them, a "]" in
// the section name, a "=" in the key).
int WritePrivateProfileString(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& fileName);

// The path the two functions above use for fileName.
std::string ProfileFilePath(const std::string& fileName);
