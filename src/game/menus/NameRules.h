#pragma once
// Why a display name would be refused, said before it is sent, with the backend's own limits:
// 3 to 25 characters once the surrounding spaces are trimmed, and no control characters.
#include <string>
#include <string_view>

namespace nuxa {

class NameRules {
public:
    static constexpr size_t kShortest = 3;
    static constexpr size_t kLongest = 25;
    static constexpr const char* kTooShort = "Too short: at least 3 characters";
    static constexpr const char* kTooLong = "Too long: at most 25 characters";
    static constexpr const char* kNotAllowed = "That name is not allowed";

    // The reason the name would be refused, or empty when it may be sent.
    static std::string Problem(std::string_view name);
    static std::string_view Trimmed(std::string_view name);
};

}  // namespace nuxa
