#pragma once
// The title-wide key/value settings served to every player, read from a JSON object whose
// values are all strings ({"Version": "1.0_1.1", ...}). Read-only for clients.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nuxa::server {

class TitleData {
public:
    static constexpr size_t kMaxKeys = 1000;
    static constexpr size_t kMaxValueBytes = 1'000'000;

    // Nothing, with `error` saying why, when the text is not such an object or breaks a limit.
    static std::optional<TitleData> Parse(std::string_view json, std::string& error);

    const std::map<std::string, std::string>& Values() const { return values; }

private:
    std::map<std::string, std::string> values;
};

}  // namespace nuxa::server
