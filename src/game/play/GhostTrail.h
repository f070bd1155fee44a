#pragma once
// The path of a round's star, for showing it again as a ghost beside a later round: where the
// star stood at each moment of play, as the corners of a polyline (straight runs between flips,
// speed steps and wall jumps keep two points each), so a ten-minute round stays a few thousand
// points.
//
// Time is play time: seconds of game time in which the star moved, from the first tap on; the
// frozen time of a crash, a pause or a count-down is not in it, so a ghost and a live round kept
// on the same clock stay in step whatever either waited. Positions are world units: x from the
// view's centre (the view jumps sideways at the walls, so this is where the star was on its
// screen), y from the start.
//
// Text form, one item a line:
//   nuxa-star ghost 1
//   score 412            what the round reached (Endless: its score; Mission: its stars)
//   0 0 -1               TIME X Y, times rising
//   ...
//   end
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace nuxa {

class GhostTrail {
public:
    struct Point {
        double time = 0;
        Vec2 at{};
    };
    // A trail file is outside input (a leader's ghost comes from the server): past these it is
    // refused. An hour of play with a flip every tenth of a second fits.
    static constexpr size_t kMaxPoints = 200000;
    static constexpr size_t kMaxTextBytes = 16u << 20;
    // How far a sample may stray from the straight run before it starts a new one, world units.
    static constexpr float kTolerance = 0.002f;

    int64_t score = 0;

    // Adds the star's position at a play time later than the last one.
    void Add(double time, Vec2 at);
    // Where the star stood at `time`: between two points on the line joining them; before the
    // first, the first; after the last, the last.
    Vec2 At(double time) const;
    bool Empty() const { return points.empty() && !pending; }
    // Play time of the last point (0 when empty).
    double EndTime() const;
    // The corners kept so far, the last sample included.
    std::vector<Point> Points() const;

    std::string ToText() const;
    // Nullopt with `error` for a text that is not a sound trail.
    static std::optional<GhostTrail> Parse(std::string_view text, std::string& error);

private:
    std::vector<Point> points;     // the corners fixed so far
    std::optional<Point> pending;  // the latest sample, not yet known to be a corner
    Vec2 velocity{};               // of the run from points.back() through pending
};

}  // namespace nuxa
