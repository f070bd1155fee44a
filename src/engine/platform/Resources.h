#pragma once
// Packaged resources: files compiled into the binary by the build ("World", "ZelmoraPlanets",
// "TitleData", "Settings", "Fonts/Main", "Fonts/Fallback"), and text assets that tests or tools
// register at run time under the same names (a later registration of a name replaces it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuxa {

class Resources {
public:
    // Called by the generated asset files during static initialisation; data must outlive the
    // program. Returns true so it can initialise a constant.
    static bool RegisterEmbedded(std::string_view name, const unsigned char* data, size_t size);
    // Registers (or replaces) a text asset with its own copy of the bytes.
    static void RegisterText(std::string_view name, std::string text);
    static void Unregister(std::string_view name);

    static bool Has(std::string_view name);
    // The bytes of the resource, or nothing when no resource has this name.
    static std::optional<std::string_view> Bytes(std::string_view name);
    // The resource as text; empty when it is missing (and the miss is logged).
    static std::string LoadText(std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace nuxa
