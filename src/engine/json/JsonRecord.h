#pragma once
// Records filled from JSON by field name: a missing key (or null) keeps the field's default,
// unknown keys are ignored, lists and nested records fill the same way, an enumeration is its
// integer, and a value of the wrong type throws JsonError naming the field's path
// ("Levels[3].Distance: type must be number, but is string").
//
//   struct Gate { int Associated = 0; bool IsOpen = false; };
//   NUXA_JSON_RECORD(Gate, Associated, IsOpen)      // at namespace scope, next to the type
//   Gate gate = nuxa::ParseRecord<Gate>(text);
//
// Include this only in .cpp files where possible: nlohmann/json is slow to compile.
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

namespace json_detail {

std::string Describe(const nlohmann::json::exception& error);
[[noreturn]] void Rethrow(std::string_view path, const std::exception& error);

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
        if (!value.is_string()) throw JsonError(std::string("type must be string, but is ") + value.type_name());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw JsonError(std::string("type must be boolean, but is ") + value.type_name());
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (!value.is_number()) throw JsonError(std::string("type must be number, but is ") + value.type_name());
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
#define NUXA_JSON_RECORD(Type, ...)                                                               \
    inline void to_json(nlohmann::json& j, const Type& t) {                                        \
        j = nlohmann::json::object();                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUXA_JSON_TO_FIELD_, __VA_ARGS__))                \
    }                                                                                              \
    inline void from_json(const nlohmann::json& j, Type& t) {                                      \
        ::nuxa::json_detail::RequireObject(j, #Type);                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NUXA_JSON_FROM_FIELD_, __VA_ARGS__))              \
    }

// Parses text into a record. Throws JsonError for text that is not JSON (with the byte offset)
// and for wrong types (with the field's path).
template <typename T>
T ParseRecord(std::string_view text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonError("not JSON: " + json_detail::Describe(error));
    }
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

template <typename T>
std::string ToJson(const T& record, int indent = -1) {
    return nlohmann::json(record).dump(indent);
}

}  // namespace nuxa
