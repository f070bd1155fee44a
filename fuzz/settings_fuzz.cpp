// The deployment settings file (--settings), as the game and the local ad network read it. A bad file is a logged warning, never a crash or an escaping exception.
#include <cstdint>
#include <string_view>

#include "engine/platform/Log.h"
#include "game/core/DeploymentSettings.h"
#include "services/ads/LocalAdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        nuxa::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nuxa::DeploymentSettings::FromJson(text, "fuzz");
    if (auto network = nuxa::ads::LocalAdSettings::FromSettingsJson(text)) network->Clamped();
    return 0;
}
