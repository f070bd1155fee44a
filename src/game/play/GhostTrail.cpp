/*
 * Reduces a stream of timed star positions to the corners of a polyline and reads it back at any
 * moment. Add fixes a corner only when a sample leaves the current straight run, holding the
 * newest sample in pending until then; At, EndTime and Points treat pending as the last corner.
 * ToText writes the corners and Parse rebuilds them, with each point fixed and nothing pending.
 * Times rise strictly throughout, which the search and the division in At depend on.
 */
#include "game/play/GhostTrail.h"

#include "engine/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace nuxa {
namespace {

// Parse wants an exact match, so changing this makes it refuse trails already saved.
constexpr std::string_view kHeader = "nuxa-star ghost 1";

bool Finite(double v) {
    return std::isfinite(v);
}

// The next line of `text` from `pos` (without its newline); false at the end.
bool NextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    const size_t end = text.find('\n', pos);
    line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    return true;
}

// Consumes one number from rest, so repeated calls walk along a line. What follows the last number
// stays in rest, which is how Parse spots trailing text.
bool ReadNumber(std::string_view& rest, double& value) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const auto [end, ec] = NumberFromChars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc{} || !Finite(value)) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    return true;
}

}  // namespace

void GhostTrail::Add(double time, Vec2 at) {
    if (!Finite(time) || !Finite(at.x) || !Finite(at.y)) return;
    if (points.empty()) {
        points.push_back({time, at});
        return;
    }
    const Point& last = pending ? *pending : points.back();
    // Equal times are dropped as well as earlier ones, since a zero gap would end up as a divisor.
    if (time <= last.time) return;
    if (!pending) {
        pending = Point{time, at};
        velocity = (at - points.back().at) / static_cast<float>(time - points.back().time);
        return;
    }
    // Samples are measured against the velocity set at the start of the run, so slow drift cannot
    // creep past the tolerance step by step. Say (0,-1) at 0 and (0,2) at 1 give 3 up per second:
    // (0,5) at 2 fits and replaces pending, while (1,5) at 3 misses the predicted (0,8), so (0,5)
    // becomes a corner.
    const Vec2 predicted = points.back().at + velocity * static_cast<float>(time - points.back().time);
    if ((predicted - at).Length() <= kTolerance) {
        pending = Point{time, at};
        return;
    }
    points.push_back(*pending);
    velocity = (at - pending->at) / static_cast<float>(time - pending->time);
    pending = Point{time, at};
}

Vec2 GhostTrail::At(double time) const {
    if (points.empty()) return {};
    auto pointAt = [&](size_t i) -> const Point& { return i < points.size() ? points[i] : *pending; };
    const size_t count = points.size() + (pending ? 1 : 0);
    if (time <= points.front().time) return points.front().at;
    const Point& lastPoint = pointAt(count - 1);
    if (time >= lastPoint.time) return lastPoint.at;
    // The first corner after `time`.
    size_t lo = 1, hi = count - 1;
    // With points at 0, 2 and 3, time 2 moves lo to the point at 3, giving f = 0 and exactly the
    // middle corner.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (pointAt(mid).time <= time)
            lo = mid + 1;
        else
            hi = mid;
    }
    const Point& a = pointAt(lo - 1);
    const Point& b = pointAt(lo);
    const float f = static_cast<float>((time - a.time) / (b.time - a.time));
    return a.at + (b.at - a.at) * f;
}

double GhostTrail::EndTime() const {
    if (pending) return pending->time;
    return points.empty() ? 0 : points.back().time;
}

std::vector<GhostTrail::Point> GhostTrail::Points() const {
    std::vector<Point> all = points;
    if (pending) all.push_back(*pending);
    return all;
}

std::string GhostTrail::ToText() const {
    std::string text(kHeader);
    text += "\nscore " + std::to_string(score) + "\n";
    char line[96];
    for (const Point& p : Points()) {
        // Times to the microsecond, positions to a tenth of a thousandth of a unit: below what
        // a pixel shows, and short.
        std::snprintf(line, sizeof line, "%.6f %.4f %.4f\n", p.time, static_cast<double>(p.at.x),
                      static_cast<double>(p.at.y));
        text += line;
    }
    text += "end\n";
    return text;
}

std::optional<GhostTrail> GhostTrail::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxTextBytes) {
        error = "the ghost is too large";
        return std::nullopt;
    }
    size_t pos = 0;
    std::string_view line;
    if (!NextLine(text, pos, line) || line != kHeader) {
        error = "not a ghost";
        return std::nullopt;
    }
    GhostTrail trail;
    // Range-checked while still a double, so the cast to int64_t below cannot overflow; it cuts
    // off a fraction.
    double score = 0;
    if (!NextLine(text, pos, line) || !line.starts_with("score ") ||
        !(line.remove_prefix(6), ReadNumber(line, score)) || !line.empty() || score < 0 || score > 2e9) {
        error = "the ghost's score line is not sound";
        return std::nullopt;
    }
    trail.score = static_cast<int64_t>(score);
    int number = 2;
    bool ended = false;
    while (NextLine(text, pos, line)) {
        ++number;
        if (line == "end") {
            ended = true;
            break;
        }
        double t = 0, x = 0, y = 0;
        std::string_view rest = line;
        if (!ReadNumber(rest, t) || !ReadNumber(rest, x) || !ReadNumber(rest, y) || !rest.empty()) {
            error = "line " + std::to_string(number) + " of the ghost is not TIME X Y";
            return std::nullopt;
        }
        if (!trail.points.empty() && t <= trail.points.back().time) {
            error = "line " + std::to_string(number) + " of the ghost goes back in time";
            return std::nullopt;
        }
        if (trail.points.size() >= kMaxPoints) {
            error = "the ghost has too many points";
            return std::nullopt;
        }
        trail.points.push_back({t, {static_cast<float>(x), static_cast<float>(y)}});
    }
    // Without its end line the text may have lost points, so it is refused. Text after end is not
    // read.
    if (!ended) {
        error = "the ghost is cut short";
        return std::nullopt;
    }
    return trail;
}

}  // namespace nuxa
