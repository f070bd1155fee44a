/*
 * Keeps typed preference values in one in-memory map and rewrites the whole JSON file from it
 * after a change. Open resets the shared state, reads and parses the file, and settles whether
 * later writes may happen: without a usable folder the store stays in memory, an unreadable file
 * makes it read-only, and a damaged one is renamed away so that a new file can take its place.
 * Setters and deletions change the map first and then call Persist, which serializes the map and
 * hands the text to AtomicFile. Getters read only the map, so a failed write does not lose a value
 * for the running process.
 */
#include "engine/platform/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/StorageRoom.h"
#include "engine/text/NumberText.h"
#include "engine/text/Text.h"

namespace nuxa {
namespace {

// File layout:
//   {"version":1,
//    "values":{"key":{"type":"int","value":3}, ...},
//    "byteKeys":{"<base64 of key>":{...}}}          (only for keys that are not UTF-8)
// Value types: "int", "float" (a number, or "nan"/"inf"/"-inf"), "string" (UTF-8 text) and
// "bytes" (Base64 of a string value that is not UTF-8).
constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "prefs.json";
constexpr const char* kBadName = "prefs.json.bad";
// Damaged files are kept as prefs.json.bad, prefs.json.bad.2, ...; past the last name the store
// stops writing rather than discard one.
constexpr int kMaxBadCopies = 20;

using Value = std::variant<int, float, std::string>;

// The whole state of the store. Open and Close replace it with a fresh object, so no flag or value
// of an earlier folder survives. An unset `dir` means memory only.
struct PrefsState {
    std::map<std::string, Value, std::less<>> values;
    std::optional<std::filesystem::path> dir;
    bool writeFailing = false;
    bool storageFull = false;  // the failing write found no room
    // The file on disk could not be read or set aside: it is left as it is and nothing is written.
    bool readOnly = false;
    // Raw bytes from Open, kept even when parsing failed; later changes do not touch them.
    std::string textAtOpen;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Pure ASCII returns without a copy. The first byte from 0x80 up decides for the whole text: it is
// UTF-8 exactly when sanitizing changes nothing.
bool IsUtf8(std::string_view bytes) {
    for (unsigned char c : bytes) {
        if (c >= 0x80) return SanitizeUtf8(bytes) == bytes;
    }
    return true;
}

// Thrown while parsing; its message becomes the reason that Open passes to MoveAside for the log.
class Damaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file is written by hand rather than through a JSON tree: every change rewrites it, and
// building and dumping a tree of a few hundred entries costs several times more.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    // Unsigned, so that bytes from 0x80 up are not negative and do not fall into the control
    // character branch; they are copied as they are, which is why callers pass only UTF-8 or
    // Base64.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AppendFloat(std::string& out, float value) {
    // JSON has no NaN or infinity; a bare number would turn into null and damage the file.
    if (std::isnan(value)) {
        out += "\"nan\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"inf\"" : "\"-inf\"";
    } else if (value == 0 && std::signbit(value)) {
        // Written with a fraction because the JSON parser takes a plain -0 as an integer, which
        // has no negative zero.
        out += "-0.0";
    } else {
        // The float's exact double value, in the shortest text that reads back as that double.
        char text[32];
        // For example 0.1f becomes 0.10000000149011612, and DecodeValue's cast back to float gives
        // the same bits. The text is not null-terminated, so result.ptr marks its end.
        auto result = NumberToChars(text, text + sizeof text, static_cast<double>(value));
        out.append(text, result.ptr);
    }
}

// Appends one member such as "lives":{"type":"int","value":3}. The key must already be UTF-8 or
// Base64; Serialize sees to that. The stored type name is what lets DecodeValue tell the float 3
// from the int 3.
void AppendEntry(std::string& out, std::string_view key, const Value& value) {
    AppendString(out, key);
    out += ":{\"type\":";
    if (const int* i = std::get_if<int>(&value)) {
        out += "\"int\",\"value\":";
        out += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        out += "\"float\",\"value\":";
        AppendFloat(out, *f);
    } else if (const std::string& text = std::get<std::string>(value); IsUtf8(text)) {
        out += "\"string\",\"value\":";
        AppendString(out, text);
    } else {
        out += "\"bytes\",\"value\":";
        AppendString(out, Base64Encode(text));
    }
    out += '}';
}

// Turns one entry back into a value, the reverse of AppendEntry. Anything unexpected throws
// Damaged, which rejects the whole file rather than dropping one entry.
Value DecodeValue(const nlohmann::json& entry) {
    if (!entry.is_object()) throw Damaged("entry is not an object");
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string() || value == entry.end()) {
        throw Damaged("entry lacks type or value");
    }
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "int") {
        if (!value->is_number_integer()) throw Damaged("int value is not an integer");
        auto n = value->get<std::int64_t>();
        // Checked apart from the signed range: 18446744073709551615 read as int64 would be -1 and
        // pass the test below.
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT32_MAX) {
            throw Damaged("int value out of range");
        }
        if (n < INT32_MIN || n > INT32_MAX) throw Damaged("int value out of range");
        return static_cast<int>(n);
    }
    if (t == "float") {
        // A float entry may hold a JSON integer, since a whole number can be written without a
        // fraction.
        if (value->is_number()) return static_cast<float>(value->get<double>());
        if (value->is_string()) {
            const std::string& s = value->get_ref<const std::string&>();
            if (s == "nan") return std::nanf("");
            if (s == "inf") return INFINITY;
            if (s == "-inf") return -INFINITY;
        }
        throw Damaged("float value is not a number");
    }
    if (t == "string" || t == "bytes") {
        if (!value->is_string()) throw Damaged("string value is not a string");
        const std::string& s = value->get_ref<const std::string&>();
        if (t == "string") return s;
        std::string bytes;
        if (!TryBase64Decode(s, bytes)) throw Damaged("bytes value is not Base64");
        return bytes;
    }
    throw Damaged("unknown value type");
}

// Builds the complete map or throws, so a caller never sees half a file. An unknown version counts
// as damage too.
std::map<std::string, Value, std::less<>> ParseFile(const std::string& text) {
    // With exceptions off, a syntax error gives a discarded value, which the next line turns into
    // Damaged.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) throw Damaged("not JSON");
    if (!root.is_object()) throw Damaged("not an object");
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int>() != kFormatVersion) {
        throw Damaged("unknown version");
    }
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) throw Damaged("values is not an object");
    std::map<std::string, Value, std::less<>> out;
    for (auto it = values->begin(); it != values->end(); ++it) out[it.key()] = DecodeValue(it.value());
    auto byteKeys = root.find("byteKeys");
    // Optional, since Serialize leaves this section out when there are no such keys.
    if (byteKeys != root.end()) {
        if (!byteKeys->is_object()) throw Damaged("byteKeys is not an object");
        for (auto it = byteKeys->begin(); it != byteKeys->end(); ++it) {
            std::string key;
            if (!TryBase64Decode(it.key(), key)) throw Damaged("byte key is not Base64");
            out[key] = DecodeValue(it.value());
        }
    }
    return out;
}

// Writes the text that ParseFile reads. The map is sorted, so equal contents give equal text.
std::string Serialize(const std::map<std::string, Value, std::less<>>& values) {
    std::string out = "{\"version\":" + std::to_string(kFormatVersion) + ",\"values\":{";
    // Collected apart during the single pass over the map, because these entries belong in a
    // second object after "values" is closed.
    std::string byteKeys;
    bool first = true;
    for (const auto& [key, value] : values) {
        if (IsUtf8(key)) {
            if (!first) out += ',';
            first = false;
            AppendEntry(out, key, value);
        } else {
            if (!byteKeys.empty()) byteKeys += ',';
            AppendEntry(byteKeys, Base64Encode(key), value);
        }
    }
    out += '}';
    if (!byteKeys.empty()) out += ",\"byteKeys\":{" + byteKeys + "}";
    out += "}\n";
    return out;
}

// Writes the whole map, not just the change, so one successful write also catches up on earlier
// failed ones. Does nothing without a folder or in read-only mode.
void Persist() {
    PrefsState& state = State();
    if (!state.dir || state.readOnly) return;
    int systemError = 0;
    std::optional<std::string> error =
        AtomicFile::Write(*state.dir, kFileName, Serialize(state.values), &systemError);
    // One line when writing starts failing (a full or read-only disk), not one per change.
    if (error && !state.writeFailing) Log::Error("STORAGE: prefs.json not saved: " + *error);
    if (!error && state.writeFailing) Log::Info("STORAGE: prefs.json saved again");
    state.writeFailing = error.has_value();
    // Cleared by a success as well, so the flag describes the latest attempt only.
    state.storageFull = error && StorageRoom::IsFull(systemError);
}

// Blocks Persist until the next Open or Close resets the state. Values can still be set and read
// in memory.
void KeepReadOnly(const std::string& reason) {
    State().readOnly = true;
    Log::Error("STORAGE: " + reason +
               "; prefs.json is left as it is and preferences are not saved in this run");
}

// Renames without replacing anything already at `to`.
bool RenameNew(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so an existing backup cannot be overwritten in
    // between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
#else
    error = ENOSYS;  // a C library without renameat2 (the browser build's)
#endif
    // These two codes mean that the flag or the call is not supported; others, such as EEXIST, are
    // real answers for the caller.
    if (error != EINVAL && error != ENOSYS) return false;
    // A file system without the flag; the folder lock keeps other writers out meanwhile.
    struct stat info;
    // lstat rather than stat, so that a dangling symbolic link also counts as a taken name.
    if (::lstat(to.c_str(), &info) == 0) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

// Moves the damaged file to the first free backup name; false when it stays where it is.
bool MoveAside(const std::filesystem::path& dir, const std::string& reason) {
    int error = 0;
    for (int copy = 1; copy <= kMaxBadCopies; ++copy) {
        const std::string name = copy == 1 ? kBadName : std::string(kBadName) + "." + std::to_string(copy);
        if (RenameNew(dir / kFileName, dir / name, error)) {
            AtomicFile::SyncFolder(dir);
            Log::Warning("STORAGE: prefs.json is damaged, moved to " + name + " (" + reason + ")");
            return true;
        }
        // Only a taken name is worth another try. Other errors, such as a read-only disk, would
        // meet the next name too. With all names taken the loop ends with the last such error, and
        // the store becomes read-only.
        if (error != EEXIST && error != ENOTEMPTY && error != EISDIR) break;
    }
    KeepReadOnly("prefs.json is damaged (" + reason + ") and cannot be moved aside: " + std::strerror(error));
    return false;
}

// Missing lets the store start empty and write later; Refused makes Open switch to read-only.
enum class ReadResult { Missing, Read, Refused };

// Appends the file's bytes to `text`. After Refused, `text` may hold a partial read and must not
// be used.
ReadResult ReadStore(const std::filesystem::path& file, std::string& text, std::string& reason) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        reason = std::string("cannot read prefs.json: ") + std::strerror(errno);
        return ReadResult::Refused;
    }
    struct stat info;
    // Checks the opened descriptor, not the path, so the answer is about the very file that is
    // read next. Directories open without error for reading and are caught here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "prefs.json is not a regular file";
        return ReadResult::Refused;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::string("cannot read prefs.json: ") + std::strerror(errno);
            ::close(fd);
            return ReadResult::Refused;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

// T must be exactly int, float or std::string. The map keeps the new value even when the write in
// Persist fails.
template <typename T>
void Set(std::string_view key, T value) {
    auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), Value(std::move(value)));
    } else {
        // Rewriting an unchanged value would cost a file write and two fsyncs for nothing.
        const T* old = std::get_if<T>(&it->second);
        // A different stored type makes `old` null and so counts as a change. NaN never equals
        // itself, so setting it again writes again.
        if (old && *old == value) return;
        it->second = Value(std::move(value));
    }
    Persist();
}

// Null for a missing key and for a value of another type alike. The pointer leads into the map and
// is good only until that entry is changed or erased.
template <typename T>
const T* Find(std::string_view key) {
    auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    PrefsState& state = State();
    // Reset before anything can fail, so that each early return below leaves an empty store
    // without values from an earlier folder.
    state = PrefsState{};

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("STORAGE: cannot create the data folder: " + ec.message() +
                   "; preferences are kept in memory only");
        return;
    }
    // Set only once the folder exists; from here on Persist may write unless the read below is
    // refused.
    state.dir = dataDir;
    // Left by a write that was cut short: the real file is still the previous one.
    AtomicFile::RemoveStaleTemps(dataDir, kFileName);

    std::string text, reason;
    switch (ReadStore(dataDir / kFileName, text, reason)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Refused:
            KeepReadOnly(reason);
            return;
        case ReadResult::Read:
            break;
    }
    // ParseFile throws before the assignment, so the map is still empty in the handler. After a
    // successful move the next change creates a new prefs.json.
    try {
        state.values = ParseFile(text);
    } catch (const std::exception& error) {
        MoveAside(dataDir, error.what());
    }
    state.textAtOpen = std::move(text);
}

// Writes nothing: changes that an earlier failed write left only in memory are dropped.
void PlayerPrefs::Close() {
    State() = PrefsState{};
}

bool PlayerPrefs::IsReadOnly() {
    return State().readOnly;
}

bool PlayerPrefs::SaveFailing() {
    return State().writeFailing;
}

bool PlayerPrefs::StorageFull() {
    return State().writeFailing && State().storageFull;
}

// Refers to the shared state, so the next Open or Close changes what the caller sees.
const std::string& PlayerPrefs::TextAtOpen() {
    return State().textAtOpen;
}

std::string PlayerPrefs::TextAtOpenWithout(const std::set<std::string, std::less<>>& keys) {
    const std::string& text = State().textAtOpen;
    try {
        auto values = ParseFile(text);
        size_t removed = 0;
        for (const std::string& key : keys) removed += values.erase(key);
        // With nothing removed the original bytes are returned, keeping their formatting;
        // otherwise the text is written anew from the parsed values. Empty text fails to parse and
        // comes back empty.
        return removed ? Serialize(values) : text;
    } catch (const std::exception&) {
        return text;
    }
}

std::string PlayerPrefs::TextNowWithout(const std::set<std::string, std::less<>>& keys) {
    // A copy, so that leaving out keys does not delete them from the store.
    auto values = State().values;
    for (const std::string& key : keys) values.erase(key);
    return Serialize(values);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

// True for a value of any type, so a getter of another type can still return its default.
bool PlayerPrefs::HasKey(std::string_view key) {
    return State().values.find(key) != State().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& values = State().values;
    auto it = values.find(key);
    // Deleting a missing key costs no write.
    if (it == values.end()) return;
    values.erase(it);
    Persist();
}

// The file is kept and rewritten with an empty "values" object.
void PlayerPrefs::DeleteAll() {
    State().values.clear();
    Persist();
}

void PlayerPrefs::Save() {
    Persist();
}

}  // namespace nuxa
