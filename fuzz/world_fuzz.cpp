// A world file as nuxa-world reads it (JSON or the packaged Base64 form), then checked and
// summarised. Bad input may only ever be a WorldError.
#include <cstdint>
#include <string_view>

#include "game/world/WorldStats.h"
#include "game/world/WorldValidator.h"
#include "game/world/ZelmoraCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nuxa::ZelmoraCore::World world =
            nuxa::ZelmoraCore::ParseWorld(nuxa::ZelmoraCore::WorldJsonText(text));
        nuxa::WorldValidator::Validate(world);
        nuxa::WorldStats::Table(world);
    } catch (const nuxa::WorldError&) {
    }
    return 0;
}
