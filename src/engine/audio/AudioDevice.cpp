/*
 * Keeps the run's backend in a function-local static that starts as the silent one, so Backend has
 * an object to return from the first call.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioBackend.h"

namespace nuxa {
namespace {

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}

}  // namespace

AudioBackend& AudioDevice::Backend() {
    return *Current();
}

void AudioDevice::Install(std::unique_ptr<AudioBackend> backend) {
    // Read before the old backend is destroyed, then given to its replacement.
    const float gain = Current()->MasterGain();
    Current()->StopAll();
    Current() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    Current()->SetMasterGain(gain);
}

}  // namespace nuxa
