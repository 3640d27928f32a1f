/*
 * Turns the text of a settings stream into limits for a chess search. Read takes the two keys it
 * knows from "key=value" lines and leaves a field unset unless a usable number was found. Limits
 * then derives move time, depth and skill from which fields are set and how large they are.
 */
#include "StarterSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole trimmed text must be the number: "10" parses, while "10s", an empty text or a value
// too large for the type gives nullopt.
template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

StarterSettings StarterSettings::Read(std::istream& in) {
    StarterSettings settings;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view entry = Trimmed(line);
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string key(Trimmed(entry.substr(0, equals)));
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string_view value = entry.substr(equals + 1);
        // A value that is no number is ignored, as if the line were missing.
        if (key == "st") {
            // from_chars also accepts "inf" and "nan", which the clamp and rounding in Limits
            // could not turn into a sensible time.
            if (const auto seconds = ParseNumber<double>(value); seconds && std::isfinite(*seconds))
                settings.SearchTime = *seconds;
        } else if (key == "sd") {
            if (const auto depth = ParseNumber<int>(value))
                settings.SearchDepth = *depth;
        }
    }
    return settings;
}

SearchLimits StarterSettings::Limits() const {
    SearchLimits limits;
    // Clamping first keeps the product within int: 0.02 gives 100 ms and 5000 gives 600000 ms.
    if (SearchTime)
        limits.MoveTimeMs =
            static_cast<int>(std::lround(std::clamp(*SearchTime, 0.1, 600.0) * 1000));
    if (SearchDepth)
        limits.Depth = std::clamp(*SearchDepth, 1, 64);

    // A shallow depth outranks the time, so "sd=1" with "st=1" gives skill 0, not 5.
    if (SearchDepth && *SearchDepth <= 2)
        limits.SkillLevel = 0;
    else if (SearchTime)
        limits.SkillLevel = *SearchTime <= 1 ? 5 : *SearchTime <= 15 ? 10 : 15;
    else
        limits.SkillLevel = 20;
    return limits;
}
