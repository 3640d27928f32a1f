/*
 * Narrows views of the answer text step by step and copies only the final field.
 */
#include "EngineAnswer.h"

std::string_view EngineAnswer::LastLine(std::string_view text) {
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    else if (text.ends_with('\r') || text.ends_with('\n'))
        text.remove_suffix(1);
    // For "a\r\nb\n" the final line end is already gone, so the last break found is the one before
    // "b".
    const std::size_t lineEnd = text.find_last_of("\r\n");
    return lineEnd == std::string_view::npos ? text : text.substr(lineEnd + 1);
}

std::string EngineAnswer::PlacementField(std::string_view line) {
    if (line.size() >= 6)
        line.remove_suffix(6);
    if (line.size() >= 9)
        line.remove_prefix(9);
    if (const std::size_t blank = line.find(' '); blank != std::string_view::npos)
        line = line.substr(0, blank);
    return std::string(line);
}
