#pragma once
// The menu's background particles: soft sparks that drift up the screen and twinkle. Its own
// fixed pattern (not the game's random numbers), so menus never change what a seeded round does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Image;

class MenuSparkles : public Component {
public:
    int count = 26;

    void Awake() override;
    // Step 5, on unscaled time.
    void Update() override;

private:
    struct Spark {
        Ref<Image> image;
        float x, y, speed, size, phase;
    };
    std::vector<Spark> sparks;
    float clock = 0;
};

}  // namespace nuxa
