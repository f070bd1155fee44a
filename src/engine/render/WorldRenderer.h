#pragma once
// Base of the components drawn with the world camera (sprites, particles). Enabled ones on
// active objects are drawn in step 9, lowest sortingOrder first; equal orders draw in the order
// the components were created.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace nuxa {

struct WorldView;

class WorldRenderer : public Component {
public:
    WorldRenderer();
    ~WorldRenderer() override;

    int sortingOrder = 0;

    virtual void Draw(const WorldView& view) = 0;

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

    // Every drawable world renderer, in drawing order.
    static std::vector<WorldRenderer*> Sorted();

private:
    uint64_t sequence;
};

}  // namespace nuxa
