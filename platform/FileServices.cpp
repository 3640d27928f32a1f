/*
 * Deletes files by wildcard, measures files and changes the current folder. Errors come back
 * through std::error_code and are turned into plain results. DeleteFiles uses Matches to test each
 * name in the folder.
 */
#include "FileServices.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// For "a*b" against "acbb", the star first takes "c"; the first "b" leaves a character over, so
// the star is widened to "cb" and the last "b" matches. Letter case counts.
bool Matches(std::string_view pattern, std::string_view name) {
    // Iterative matching with one backtrack point for the last "*", linear in practice.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end may match nothing, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

// Returns 1 when nothing matches or the folder cannot be opened, and 2 when a deletion fails.
// Wildcards work only in the last part of the path.
int DeleteFiles(const std::string& pattern) {
    const std::filesystem::path path(pattern);
    const std::string name = path.filename().string();
    std::filesystem::path folder = path.parent_path();
    // A bare "*.tmp" has no folder part, and an empty path cannot be listed.
    if (folder.empty())
        folder = ".";
    std::error_code error;
    if (name.find_first_of("*?") == std::string::npos) {
        if (!std::filesystem::is_regular_file(path, error))
            return 1;
        return std::filesystem::remove(path, error) && !error ? 0 : 2;
    }
    bool found = false;
    bool failed = false;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return 1;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return 2;
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || !Matches(name, it->path().filename().string()))
            continue;
        found = true;
        // A failure is only noted, so the remaining matches are still tried.
        if (!std::filesystem::remove(it->path(), entryError) || entryError)
            failed = true;
    }
    if (!found)
        return 1;
    return failed ? 2 : 0;
}

std::int64_t FileLength(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // On error file_size yields the largest unsigned value, which must not reach the cast.
    return error ? 0 : static_cast<std::int64_t>(size);
}

int ChangeFolder(const std::string& path) {
    std::error_code error;
    // This applies to the whole process, so later relative paths resolve against the new folder.
    std::filesystem::current_path(path, error);
    return error ? 1 : 0;
}
