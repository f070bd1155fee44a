#pragma once
// The one playback backend of the run. It is the silent backend until the platform installs a
// real one (a window with a sound device); installing keeps the master gain. Main thread only.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace nuxa {

class AudioDevice {
public:
    static AudioBackend& Backend();
    // Replaces the backend (null puts the silent one back); voices of the old one stop.
    static void Install(std::unique_ptr<AudioBackend> backend);
    static bool IsSilent() { return Backend().IsSilent(); }
};

}  // namespace nuxa
