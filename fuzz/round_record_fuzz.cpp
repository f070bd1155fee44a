// A --replay file. A bad one is refused with a message, never a crash; one that is read keeps
// to what a record may hold. Each input is tried as it is and sealed with a good checksum, so
// that the lines behind the checksum are explored too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/RoundRecord.h"

namespace {

void Check(const std::string& text) {
    std::string error;
    const auto record = nuxa::RoundRecord::Parse(text, "fuzz", error);
    if (!record) {
        if (error.empty()) std::abort();
        return;
    }
    if (record->ticks < 0 || record->ticks > nuxa::RecordLimits::kTicks) std::abort();
    if (record->prefs.size() > nuxa::RecordLimits::kPrefsBytes) std::abort();
    int64_t tick = 0;
    for (const auto& input : record->inputs) {
        if (input.tick < tick || input.tick > record->ticks) std::abort();
        tick = input.tick;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Check(text);
    const size_t end = text.rfind("end ");
    if (end != std::string::npos && (end == 0 || text[end - 1] == '\n')) text.resize(end);
    if (!text.empty() && text.back() != '\n') text += '\n';
    nuxa::Fnv1a64 sum;
    if (text.starts_with("nuxa-star round 1\n")) sum.value = 1469598103934665603ull;
    sum.Add(text);
    char line[32];
    std::snprintf(line, sizeof line, "end %016llx\n", static_cast<unsigned long long>(sum.value));
    Check(text + line);
    return 0;
}
