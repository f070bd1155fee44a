/*
 * Turns JSON text into the settings map, stopping at the first broken rule with a message in
 * `error`.
 */
#include "server/TitleData.h"

#include <nlohmann/json.hpp>

namespace nuxa::server {

std::optional<TitleData> TitleData::Parse(std::string_view json, std::string& error) {
    // The last argument turns exceptions off; bad syntax gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "title data must be a JSON object of strings";
        return std::nullopt;
    }
    // Exactly 1000 keys still pass. Repeated keys count once, as the parsed object holds each key
    // once.
    if (j.size() > kMaxKeys) {
        error = "title data has more than " + std::to_string(kMaxKeys) + " keys";
        return std::nullopt;
    }
    TitleData data;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            error = "title data value of \"" + key + "\" is not a string";
            return std::nullopt;
        }
        if (value.get_ref<const std::string&>().size() > kMaxValueBytes) {
            error = "title data value of \"" + key + "\" is larger than " + std::to_string(kMaxValueBytes) +
                    " bytes";
            return std::nullopt;
        }
        // Filled in a local object, so a later bad value returns nothing rather than half the
        // settings.
        data.values.emplace(key, value.get<std::string>());
    }
    return data;
}

}  // namespace nuxa::server
