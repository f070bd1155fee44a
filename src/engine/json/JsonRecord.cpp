#include "engine/json/JsonRecord.h"

namespace nuxa::json_detail {

std::string Describe(const nlohmann::json::exception& error) {
    // nlohmann prefixes its messages with "[json.exception.type_error.302] "; keep the words.
    std::string what = error.what();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
        what = what.substr(close + 2);
    }
    return what;
}

void Rethrow(std::string_view path, const std::exception& error) {
    std::string inner;
    if (auto* json = dynamic_cast<const nlohmann::json::exception*>(&error)) {
        inner = Describe(*json);
    } else {
        inner = error.what();
    }
    // Nested paths join as "Levels[3].Distance: ..." ("[3]" needs no dot before it).
    std::string joined(path);
    if (!inner.empty() && inner[0] != '[' && inner.find(": ") != std::string::npos &&
        inner.find(": ") < inner.find(' ')) {
        joined += "." + inner;
    } else if (!inner.empty() && inner[0] == '[') {
        joined += inner;
    } else {
        joined += ": " + inner;
    }
    throw JsonError(joined);
}

}  // namespace nuxa::json_detail
