/*
 * Feeds a replay the ad answers stored in its round record, and notes such answers in the record
 * of a live run. Loads and rewards are read through separate positions over the same outcome list,
 * held in one static cursor that starts over when the replayed record changes. A load of one unit
 * therefore never uses up another unit's answer or a reward.
 */
#include "services/ads/AdOutcomes.h"

#include <map>
#include <set>

#include "engine/app/App.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace nuxa::ads {
namespace {

// Where a replay has got to in its record's answers.
struct Cursor {
    const RoundRecord* record = nullptr;
    std::map<std::string, size_t, std::less<>> nextLoad;  // by unit
    std::set<std::string, std::less<>> loaded;           // units loaded from the start, until a show
    size_t nextReward = 0;
};

const RoundRecord* Replayed() {
    const RoundRecord* record = RoundReplayer::Replaying();
    return record && record->HoldsOutcomes() ? record : nullptr;
}

Cursor& At() {
    static Cursor cursor;
    const RoundRecord* record = Replayed();
    if (cursor.record != record) cursor = {record, {}, {}, 0};
    return cursor;
}

// The first two prefixes are both 12 characters long, so Matches can cut off either one with
// kFilled's length.
constexpr std::string_view kFilled = "load filled ", kNoFill = "load nofill ", kLoaded = "loaded ";

// Whether an outcome is the ad network's answer to a load of `unit` (nothing: the reward).
bool Matches(const RecordedOutcome& o, std::optional<std::string_view> unit) {
    if (o.service != AdOutcomes::kService) return false;
    if (!unit) return o.what == "reward";
    const std::string_view what = o.what;
    if (what.starts_with(kLoaded)) return what.substr(kLoaded.size()) == *unit;
    return (what.starts_with(kFilled) || what.starts_with(kNoFill)) && what.substr(kFilled.size()) == *unit;
}

// The index of the next outcome that matches from `from`, due by this tick, or the end.
size_t NextDue(const RoundRecord& record, size_t& from, std::optional<std::string_view> unit) {
    // `from` moves past outcomes that do not match but stays on a match that is not due yet, so a
    // later call finds it again. With the match at index 4 for tick 90, a call at tick 80 leaves
    // `from` at 4 and returns the list's size.
    const auto& outcomes = record.outcomes;
    while (from < outcomes.size() && !Matches(outcomes[from], unit)) ++from;
    return from < outcomes.size() && outcomes[from].tick <= Time::frameCount ? from : outcomes.size();
}

}  // namespace

bool AdOutcomes::FromRecord() {
    return Replayed() != nullptr;
}

void AdOutcomes::Note(std::string_view what) {
    RoundRecorder::NoteOutcome(kService, what);
}

std::optional<bool> AdOutcomes::TakeLoad(std::string_view unit) {
    Cursor& c = At();
    if (!c.record) return std::nullopt;
    auto at = c.nextLoad.find(unit);
    if (at == c.nextLoad.end()) at = c.nextLoad.emplace(std::string(unit), 0).first;
    while (true) {
        const size_t due = NextDue(*c.record, at->second, unit);
        if (due == c.record->outcomes.size()) break;
        const std::string& what = c.record->outcomes[due].what;
        if (what.starts_with(kLoaded)) {
            c.loaded.insert(std::string(unit));
            ++at->second;
            continue;
        }
        // A recorded answer stays untaken while the unit counts as loaded: after "loaded A", a due
        // "load nofill A" is held back and loads of A return true until Shown clears the set.
        if (c.loaded.contains(unit)) break;
        ++at->second;
        return what.starts_with(kFilled);
    }
    if (c.loaded.contains(unit)) return true;
    return std::nullopt;
}

void AdOutcomes::Shown() {
    At().loaded.clear();
}

bool AdOutcomes::RewardDue() {
    Cursor& c = At();
    return c.record && NextDue(*c.record, c.nextReward, std::nullopt) != c.record->outcomes.size();
}

bool AdOutcomes::TakeReward() {
    if (!RewardDue()) return false;
    // RewardDue has already moved nextReward onto the reward itself, so one step passes exactly
    // that reward.
    ++At().nextReward;
    return true;
}

void AdOutcomes::Fault(const std::string& why) {
    RunSummary& summary = App::Summary();
    if (!summary.record_fault.empty()) return;
    summary.record_fault = why;
    Log::Warning("ADS: the record does not fit the round: " + why + " (tick " + std::to_string(Time::frameCount) + ")");
}

}  // namespace nuxa::ads
