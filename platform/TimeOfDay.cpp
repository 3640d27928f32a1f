/*
 * Gives the local time as seconds since midnight, from a replaceable source or else the system
 * clock. Steady ignores that source and does not restart at midnight.
 */
#include "TimeOfDay.h"

#include "NumberText.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

double SystemSeconds() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const auto sinceWhole =
        now - std::chrono::system_clock::from_time_t(whole); // the fraction of this second
    const double fraction = std::chrono::duration<double>(sinceWhole).count();
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    // A leap second can bring the sum to 86400 or more; it wraps into the next day, so 86400.25
    // becomes 0.25.
    if (seconds >= 86400.0 || seconds < 0.0)
        seconds = std::fmod(std::fmod(seconds, 86400.0) + 86400.0, 86400.0);
    return seconds;
}

} // namespace

std::function<double()>& TimeOfDay::Source() {
    static std::function<double()> source;
    return source;
}

double TimeOfDay::Seconds() {
    const auto& source = Source();
    return source ? source() : SystemSeconds();
}

std::int32_t TimeOfDay::RoundedSeconds() {
    return RoundToInt32Clamped(Seconds());
}

// An empty function brings the system clock back.
void TimeOfDay::SetSource(std::function<double()> source) {
    Source() = std::move(source);
}

double TimeOfDay::Steady() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double TimeOfDay::SecondsSince(double earlier) {
    double elapsed = Seconds() - earlier;
    // A negative difference means midnight has passed: from 86390 to 5 gives -86385, corrected to
    // 15. Whole days beyond that are not counted.
    if (elapsed < 0.0)
        elapsed += 86400.0;
    return elapsed;
}
