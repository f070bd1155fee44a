#pragma once
// Reads the fields of a request body the way the service does: null and absent are the same,
// unknown fields are ignored, and a field of the wrong type is recorded as an error detail
// ("StatisticName": ["The StatisticName field must be a string."]) instead of throwing.
// Server-internal; includes nlohmann/json.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/ApiError.h"

namespace nuxa::server {

class RequestReader {
public:
    using Details = std::map<std::string, std::vector<std::string>>;

    // `details` collects the errors of this reader and of its nested readers.
    RequestReader(const nlohmann::json& object, Details& details, std::string prefix = "");

    std::optional<std::string> String(const char* field);
    std::optional<bool> Bool(const char* field);
    // A whole number within [min, max]; outside it is an error detail.
    std::optional<int64_t> Integer(const char* field, int64_t min, int64_t max);
    std::optional<std::vector<std::string>> StringList(const char* field);
    // A nested object, read with the same rules (details are prefixed "Parent.Field").
    std::optional<RequestReader> Object(const char* field);
    // A list of objects, one reader per item (details are prefixed "Field[i]").
    std::optional<std::vector<RequestReader>> ObjectList(const char* field);
    // The raw value when present and not null (for maps and lists of objects).
    const nlohmann::json* Value(const char* field) const;

    void Missing(const char* field);
    void Fail(const std::string& field, const std::string& message);
    std::string Path(const std::string& field) const;
    bool Failed() const { return !details->empty(); }
    // InvalidParams carrying every detail recorded so far.
    ApiError Error() const { return ApiError::InvalidParams(*details); }

private:
    const nlohmann::json* object;
    Details* details;
    std::string prefix;
};

}  // namespace nuxa::server
