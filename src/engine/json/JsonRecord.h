#pragma once
// Records filled from JSON by field name: a missing key (or null) keeps the field's default,
// unknown keys are ignored, lists and nested records fill the same way, an enumeration is its
// integer, and a value of the wrong type throws JsonError naming the field's path
// ("Levels[3].Distance: type must be number, but is string"). A number must fit its field
// exactly: 2.9 or 4294967298 in an int32_t, or 1e300 in a float, is an error rather than 2 or
// infinity. Text nested deeper than kMaxJsonDepth is refused before any record is read.
//
//   struct Gate { int Associated = 0; bool IsOpen = false; };
//   NUXA_JSON_RECORD(Gate, Associated, IsOpen)      // at namespace scope, next to the type
//   Gate gate = nuxa::ParseRecord<Gate>(text);
//
// Include this only in .cpp files where possible: nlohmann/json is slow to compile.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nuxa {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Far deeper than any record of ours; reading nested records recurses, so the bound keeps a
// hostile file from overflowing the stack.
constexpr int kMaxJsonDepth = 64;

namespace json_detail {

std::string Describe(const nlohmann::json::exception& error);
[[noreturn]] void Rethrow(std::string_view path, const std::exception& error);
// Parses JSON text; every error (syntax, a number too large for a double, nesting too deep) is a
// JsonError naming where in the text it happened.
nlohmann::json Parse(std::string_view text);

[[noreturn]] inline void NotExact(const nlohmann::json& value, const char* why) {
    throw JsonError("number " + value.dump() + " " + why);
}

template <typename T>
T ReadInteger(const nlohmann::json& value) {
    using Limits = std::numeric_limits<T>;
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(Limits::max())) NotExact(value, "is out of range");
        return static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0 ? (!Limits::is_signed || n < static_cast<std::int64_t>(Limits::min()))
                  : static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(Limits::max())) {
            NotExact(value, "is out of range");
        }
        return static_cast<T>(n);
    }
    const double d = value.get<double>();
    if (d != std::trunc(d)) NotExact(value, "is not a whole number");
    // [min, 2^digits) in doubles: both ends are exact, unlike max() of a 64-bit type.
    const double end = std::ldexp(1.0, Limits::digits);
    if (!(d >= static_cast<double>(Limits::min()) && d < end)) NotExact(value, "is out of range");
    return static_cast<T>(d);
}

template <typename T>
T ReadFloating(const nlohmann::json& value) {
    const double d = value.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) NotExact(value, "is out of range");
    return static_cast<T>(d);
}

template <typename T>
void ReadValue(const nlohmann::json& value, T& field);

template <typename T>
void ReadValue(const nlohmann::json& value, std::vector<T>& field) {
    if (!value.is_array()) {
        throw JsonError(std::string("type must be array, but is ") + value.type_name());
    }
    std::vector<T> items(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        try {
            ReadValue(value[i], items[i]);
        } catch (const std::exception& error) {
            Rethrow("[" + std::to_string(i) + "]", error);
        }
    }
    field = std::move(items);
}

template <typename T>
void ReadValue(const nlohmann::json& value, T& field) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            throw JsonError(std::string("type must be string, but is ") + value.type_name());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw JsonError(std::string("type must be boolean, but is ") + value.type_name());
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (!value.is_number())
            throw JsonError(std::string("type must be number, but is ") + value.type_name());
        if constexpr (std::is_enum_v<T>) {
            field = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_integral_v<T>) {
            field = ReadInteger<T>(value);
        } else {
            field = ReadFloating<T>(value);
        }
        return;
    }
    value.get_to(field);
}

template <typename T>
void ReadField(const nlohmann::json& object, const char* key, T& field) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    try {
        ReadValue(*it, field);
    } catch (const std::exception& error) {
        Rethrow(key, error);
    }
}

inline void RequireObject(const nlohmann::json& j, const char* type) {
    if (!j.is_object()) {
        throw JsonError(std::string(type) + ": type must be object, but is " + j.type_name());
    }
}

}  // namespace json_detail

#define NUXA_JSON_TO_FIELD_(field) j[#field] = t.field;
#define NUXA_JSON_FROM_FIELD_(field) ::nuxa::json_detail::ReadField(j, #field, t.field);
#define NUXA_JSON_RECORD(Type, ...)                                                   \
    inline void to_json(nlohmann::json& j, const Type& t) {                           \
        j = nlohmann::json::object();                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUXA_JSON_TO_FIELD_, __VA_ARGS__))   \
    }                                                                                 \
    inline void from_json(const nlohmann::json& j, Type& t) {                         \
        ::nuxa::json_detail::RequireObject(j, #Type);                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUXA_JSON_FROM_FIELD_, __VA_ARGS__)) \
    }

// Parses text into a record. Throws JsonError for text that is not JSON (with the byte offset
// and the field's path) and for wrong types or inexact numbers (with the field's path).
template <typename T>
T ParseRecord(std::string_view text) {
    nlohmann::json j = json_detail::Parse(text);
    T record{};
    try {
        json_detail::ReadValue(j, record);
    } catch (const JsonError&) {
        throw;
    } catch (const nlohmann::json::exception& error) {
        throw JsonError(json_detail::Describe(error));
    }
    return record;
}

// Parses JSON text with the same depth bound and messages as ParseRecord, for callers that read
// the tree themselves (replies from a server). Throws JsonError.
inline nlohmann::json ParseJson(std::string_view text) {
    return json_detail::Parse(text);
}

template <typename T>
std::string ToJson(const T& record, int indent = -1) {
    return nlohmann::json(record).dump(indent);
}

}  // namespace nuxa
