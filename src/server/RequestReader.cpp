/*
 * Turns a JSON object into typed optional values and gathers problems in an error map instead of
 * throwing. The typed getters go through Value, so an absent or null field gives an empty result
 * and no error, while a value of the wrong type gives an empty result plus a message under the
 * field's full path. An empty optional alone does not tell these apart; Failed does. Nested
 * readers share the map and point into the parsed JSON, so both must outlive them.
 */
#include "server/RequestReader.h"

#include <cmath>

namespace nuxa::server {

RequestReader::RequestReader(const nlohmann::json& object, Details& details, std::string prefix)
    : object(&object), details(&details), prefix(std::move(prefix)) {}

const nlohmann::json* RequestReader::Value(const char* field) const {
    // A body that is not an object, such as a list, reads as one with no fields.
    if (!object->is_object()) return nullptr;
    auto it = object->find(field);
    if (it == object->end() || it->is_null()) return nullptr;
    return &*it;
}

std::string RequestReader::Path(const std::string& field) const {
    return prefix.empty() ? field : prefix + "." + field;
}

void RequestReader::Fail(const std::string& field, const std::string& message) {
    (*details)[Path(field)].push_back(message);
}

void RequestReader::Missing(const char* field) {
    Fail(field, "The " + Path(field) + " field is required.");
}

std::optional<std::string> RequestReader::String(const char* field) {
    const auto* v = Value(field);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        Fail(field, "The " + Path(field) + " field must be a string.");
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<bool> RequestReader::Bool(const char* field) {
    const auto* v = Value(field);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        Fail(field, "The " + Path(field) + " field must be true or false.");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<int64_t> RequestReader::Integer(const char* field, int64_t min, int64_t max) {
    const auto* v = Value(field);
    if (!v) return std::nullopt;
    std::optional<int64_t> number;
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        if (u <= static_cast<uint64_t>(max)) number = static_cast<int64_t>(u);
    } else if (v->is_number_integer()) {
        number = v->get<int64_t>();
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // 5.0 is read as 5, while 5.5 leaves `number` empty. The bounds are tested before the cast
        // because converting a double outside the int64 range is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= double(min) && d <= double(max)) {
            number = static_cast<int64_t>(d);
        }
    } else {
        Fail(field, "The " + Path(field) + " field must be a whole number.");
        return std::nullopt;
    }
    // An empty `number` means an unsigned value above max, or a float with a fraction or out of
    // range, so 5.5 also gets this message.
    if (!number || *number < min || *number > max) {
        Fail(field, "The " + Path(field) + " field must be between " + std::to_string(min) + " and " +
                        std::to_string(max) + ".");
        return std::nullopt;
    }
    return number;
}

std::optional<std::vector<std::string>> RequestReader::StringList(const char* field) {
    const auto* v = Value(field);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        Fail(field, "The " + Path(field) + " field must be a list of strings.");
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (const auto& item : *v) {
        if (!item.is_string()) {
            Fail(field, "The " + Path(field) + " field must be a list of strings.");
            // One bad item drops the whole list, including the strings already read, and the
            // message goes under the list's path without an index.
            return std::nullopt;
        }
        items.push_back(item.get<std::string>());
    }
    return items;
}

std::optional<RequestReader> RequestReader::Object(const char* field) {
    const auto* v = Value(field);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        Fail(field, "The " + Path(field) + " field must be an object.");
        return std::nullopt;
    }
    return RequestReader(*v, *details, Path(field));
}

std::optional<std::vector<RequestReader>> RequestReader::ObjectList(const char* field) {
    const auto* v = Value(field);
    if (!v) return std::nullopt;
    if (!v->is_array()) {
        Fail(field, "The " + Path(field) + " field must be a list of objects.");
        return std::nullopt;
    }
    std::vector<RequestReader> items;
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_object()) {
            Fail(field, "The " + Path(field) + " field must be a list of objects.");
            return std::nullopt;
        }
        // The third item of "Statistics" gets the prefix "Statistics[2]", so an error in its
        // "Value" is recorded under "Statistics[2].Value".
        items.emplace_back((*v)[i], *details, Path(field) + "[" + std::to_string(i) + "]");
    }
    return items;
}

}  // namespace nuxa::server
