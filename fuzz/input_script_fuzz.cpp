// The --input script. A bad line is an error naming it, never a crash; a good script's times
// are numbers the player can wait for.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = nuxa::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.ok()) {
        for (const auto& command : result.commands) {
            if (!std::isfinite(command.time) || command.time < 0) std::abort();
        }
    }
    return 0;
}
