#include "engine/input/RoundRecord.h"

#ifdef __ELF__
#include <elf.h>
#include <link.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/app/Engine.h"
#include "engine/text/NumberText.h"

namespace nuxa {
namespace {

constexpr std::string_view kHeader = "nuxa-star round 1";

uint64_t Fnv1a(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string Hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

// Shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    auto [end, ec] = NumberToChars(text, text + sizeof text, value);
    return std::string(text, ec == std::errc() ? end : text);
}

const char* TypeName(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::PointerDown:
            return "down";
        case InputEvent::Type::PointerMove:
            return "move";
        case InputEvent::Type::PointerUp:
            return "up";
        case InputEvent::Type::KeyDown:
            return "keydown";
        case InputEvent::Type::KeyUp:
            return "keyup";
        case InputEvent::Type::Text:
            return "text";
    }
    return "?";
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <typename T>
bool Read(std::string_view word, T& value) {
    const auto [end, ec] = [&] {
        if constexpr (std::is_floating_point_v<T>)
            return NumberFromChars(word.data(), word.data() + word.size(), value);
        else
            return std::from_chars(word.data(), word.data() + word.size(), value);
    }();
    return ec == std::errc() && end == word.data() + word.size();
}

bool ReadEvent(const std::vector<std::string_view>& w, RecordedInput& input) {
    if (w.size() < 3 || !Read(w[0], input.tick) || !Read(w[1], input.call) || input.tick < 1 ||
        input.call < 0)
        return false;
    InputEvent& e = input.event;
    const std::string_view type = w[2];
    if (type == "down" || type == "move" || type == "up") {
        e.type = type == "down"   ? InputEvent::Type::PointerDown
                 : type == "move" ? InputEvent::Type::PointerMove
                                  : InputEvent::Type::PointerUp;
        return w.size() == 6 && Read(w[3], e.finger) && e.finger >= 0 && Read(w[4], e.position.x) &&
               Read(w[5], e.position.y) && std::isfinite(e.position.x) && std::isfinite(e.position.y);
    }
    if (type == "keydown" || type == "keyup") {
        e.type = type == "keydown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        int key = 0;
        if (w.size() != 4 || !Read(w[3], key) || key < 0 || key > static_cast<int>(KeyCode::Tab))
            return false;
        e.key = static_cast<KeyCode>(key);
        return true;
    }
    if (type == "text") {
        e.type = InputEvent::Type::Text;
        if (w.size() != 4) return false;
        std::optional<std::string> text = FromHex(w[3]);
        if (!text) return false;
        e.text = std::move(*text);
        return true;
    }
    return false;
}

}  // namespace

std::string RoundRecord::ToText() const {
    std::ostringstream out;
    out << kHeader << "\n";
    out << "build " << build << "\n";
    out << "seed " << seed << "\n";
    out << "screen " << screenWidth << " " << screenHeight << "\n";
    for (const auto& [name, value] : options) {
        // The value is the rest of the line.
        std::string flat = value;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        out << "option " << name << " " << flat << "\n";
    }
    out << "prefs " << ToHex(prefs) << "\n";
    out << "ticks " << ticks << "\n";
    for (const RecordedInput& r : inputs) {
        const InputEvent& e = r.event;
        out << r.tick << " " << r.call << " " << TypeName(e.type);
        switch (e.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerMove:
            case InputEvent::Type::PointerUp:
                out << " " << e.finger << " " << Number(e.position.x) << " " << Number(e.position.y);
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                out << " " << static_cast<int>(e.key);
                break;
            case InputEvent::Type::Text:
                out << " " << ToHex(e.text);
                break;
        }
        out << "\n";
    }
    const std::string body = out.str();
    return body + "end " + Hex64(Fnv1a(body)) + "\n";
}

std::optional<RoundRecord> RoundRecord::Parse(std::string_view text, std::string_view source,
                                              std::string& error) {
    const std::string name(source);
    auto fail = [&](const std::string& why) -> std::optional<RoundRecord> {
        error = "recorded round " + name + ": " + why;
        return std::nullopt;
    };
    if (!text.starts_with(std::string(kHeader) + "\n")) return fail("not a recorded round of this game");
    // The checksum line closes the file; anything cut off or changed fails it.
    const size_t endAt = text.rfind("end ");
    if (endAt == std::string_view::npos || (endAt > 0 && text[endAt - 1] != '\n'))
        return fail("damaged (it has no end line: cut short?)");
    std::string_view endLine = text.substr(endAt + 4);
    if (endLine.ends_with("\n")) endLine.remove_suffix(1);
    if (endLine != Hex64(Fnv1a(text.substr(0, endAt)))) return fail("damaged (its checksum does not match)");

    RoundRecord record;
    bool haveBuild = false, haveTicks = false;
    std::string_view body = text.substr(0, endAt);
    int lineNumber = 0;
    while (!body.empty()) {
        const size_t newline = body.find('\n');
        const std::string_view line = body.substr(0, newline);
        body = newline == std::string_view::npos ? std::string_view() : body.substr(newline + 1);
        if (++lineNumber == 1) continue;
        const auto w = Words(line);
        const std::string where = "line " + std::to_string(lineNumber);
        if (w.empty()) return fail(where + " is empty");
        if (w[0] == "build" && w.size() == 2) {
            record.build = std::string(w[1]);
            haveBuild = true;
        } else if (w[0] == "seed" && w.size() == 2) {
            if (!Read(w[1], record.seed)) return fail(where + ": bad seed");
        } else if (w[0] == "screen" && w.size() == 3) {
            if (!Read(w[1], record.screenWidth) || !Read(w[2], record.screenHeight) ||
                record.screenWidth < 64 || record.screenHeight < 64 || record.screenWidth > 8192 ||
                record.screenHeight > 8192)
                return fail(where + ": bad screen size");
        } else if (w[0] == "option" && w.size() >= 2) {
            const size_t valueAt = line.find(w[1]) + w[1].size() + 1;
            record.options[std::string(w[1])] =
                valueAt < line.size() ? std::string(line.substr(valueAt)) : "";
        } else if (w[0] == "prefs" && w.size() <= 2) {
            std::optional<std::string> prefs = FromHex(w.size() == 2 ? w[1] : std::string_view());
            if (!prefs) return fail(where + ": bad preferences");
            record.prefs = std::move(*prefs);
        } else if (w[0] == "ticks" && w.size() == 2) {
            if (!Read(w[1], record.ticks) || record.ticks < 0) return fail(where + ": bad tick count");
            haveTicks = true;
        } else {
            RecordedInput input;
            if (!ReadEvent(w, input))
                return fail(where + " is not an input event: \"" + std::string(line) + "\"");
            if (!record.inputs.empty() && input.tick < record.inputs.back().tick)
                return fail(where + ": ticks out of order");
            record.inputs.push_back(std::move(input));
        }
    }
    if (!haveBuild || !haveTicks) return fail("damaged (no build or tick count)");
    if (!record.inputs.empty() && record.inputs.back().tick > record.ticks)
        return fail("damaged (input after its last tick)");
    return record;
}

std::optional<RoundRecord> RoundRecord::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "recorded round " + file.string() + ": cannot read it";
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::optional<RoundRecord> record = Parse(bytes.str(), file.string(), error);
    if (!record) return std::nullopt;
    if (record->build != ThisBuild()) {
        error = "recorded round " + file.string() + " was made by another build (" + record->build +
                "; this is " + ThisBuild() + "): it would not play the same, so it is not replayed";
        return std::nullopt;
    }
    return record;
}

namespace {

// The linker's build id of the program (a note it writes into every build), or empty.
std::string LinkerBuildId() {
    std::string id;
#ifdef __ELF__
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            // The first object is the program itself.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_NOTE) continue;
                const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                const char* end = at + header.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof note);
                    const char* name = at + sizeof note;
                    const char* desc = name + ((note.n_namesz + 3) & ~3u);
                    if (desc + note.n_descsz > end) break;
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                        std::memcmp(name, "GNU", 4) == 0) {
                        *static_cast<std::string*>(out) = ToHex(std::string_view(desc, note.n_descsz));
                        return 1;
                    }
                    at = desc + ((note.n_descsz + 3) & ~3u);
                }
            }
            return 1;
        },
        &id);
#endif
    return id;
}

// Without that note: a hash of the executable's bytes (slower; FNV-1a over 8-byte words).
std::string ExecutableHash() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    if (!in) return "unknown";
    uint64_t h = 1469598103934665603ull;
    std::vector<char> chunk(1 << 16);
    uint64_t length = 0;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        length += got;
        size_t i = 0;
        for (; i + 8 <= got; i += 8) {
            uint64_t word;
            std::memcpy(&word, chunk.data() + i, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        for (; i < got; ++i) h = (h ^ static_cast<unsigned char>(chunk[i])) * 1099511628211ull;
    }
    return Hex64((h ^ length) * 1099511628211ull);
}

}  // namespace

// The sources' id that the build links in (cmake/SourceId.cmake); absent from programs built
// without the packaged resources.
extern "C" const char* nuxa_source_id() __attribute__((weak));

const std::string& RoundRecord::ThisBuild() {
    static const std::string build = [] {
        if (nuxa_source_id) return std::string(nuxa_source_id());
        std::string id = LinkerBuildId();
        return id.empty() ? ExecutableHash() : id;
    }();
    return build;
}

RoundRecorder::RoundRecorder() {
    current = this;
    Input::SetAppliedListener(&RoundRecorder::OnApplied);
}

RoundRecorder::~RoundRecorder() {
    if (current == this) {
        Input::SetAppliedListener(nullptr);
        current = nullptr;
    }
}

void RoundRecorder::OnApplied(const InputEvent& event, int64_t tick, int call) {
    if (current) current->record.inputs.push_back({tick, call, event});
}

RoundReplayer::RoundReplayer(const RoundRecord& record, int callShift)
    : inputs(record.inputs), lastTick(record.ticks), callShift(callShift) {
    current = this;
    Input::SetReplayFeed(&RoundReplayer::Feed);
}

RoundReplayer::~RoundReplayer() {
    if (current == this) {
        Input::SetReplayFeed(nullptr);
        current = nullptr;
    }
}

void RoundReplayer::OnInput() {
    // Takes the place of the input system that was first in the recorded run.
    Input::BeginFrameOnce(Time::frameCount);
}

void RoundReplayer::Feed(int64_t tick, int call) {
    RoundReplayer* self = current;
    if (!self) return;
    while (self->next < self->inputs.size()) {
        const RecordedInput& r = self->inputs[self->next];
        // Due at this call; one whose call did not come (fewer input systems now) goes at the next.
        if (r.tick > tick || (r.tick == tick && r.call + self->callShift > call)) break;
        Input::PushRecorded(r.event);
        ++self->next;
    }
}

void RoundReplayer::OnFrameEnd() {
    if (Time::frameCount >= lastTick && !finished) {
        finished = true;
        if (Engine* engine = Engine::CurrentOrNull()) engine->Halt();
    }
}

}  // namespace nuxa
