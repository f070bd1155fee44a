#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldView.h"

namespace nuxa {
namespace {

// Notes where its object is drawn.
class Probe : public WorldRenderer {
public:
    std::vector<float>* drawnAt = nullptr;
    void Draw(const WorldView&) override { drawnAt->push_back(transform().position().x); }
};

// One unit a second to the right, moved in the ticks.
class Slide : public Component {
public:
    void Update() override { transform().localPosition.x += Time::deltaTime; }
};

TEST(TickInterpolation, DrawnMotionIsEvenAtEveryRefreshRateAndTheStateStaysExact) {
    for (int hz : {60, 90, 120, 144}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        Harness h(1.0 / hz);
        NullRenderer null(540, 960);
        h.GetEngine().AddSystem<RenderSystem>(null).SetInterpolation(true);
        std::vector<float> drawn;
        GameObject* body = nullptr;
        h.LoadScene("S", [&](Scene&) {
            GameObject::Create("camera").AddComponent<Camera>();
            body = &GameObject::Create("body");
            body->AddComponent<Probe>().drawnAt = &drawn;
            body->AddComponent<Slide>();
        });
        h.StepFrames(hz);  // a second
        ASSERT_EQ(drawn.size(), static_cast<size_t>(hz));
        // Past the first ticks, each frame shows the body 1/hz farther on: never a frame that
        // stands still or one that jumps two ticks.
        for (size_t i = 10; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 1.0 / hz, 2e-4) << i;
        // The simulation itself is untouched by the drawing: 1/120 a tick.
        EXPECT_NEAR(body->transform().position().x, h.GetEngine().Ticks() * Time::kTickSeconds, 1e-4);
    }
}

}  // namespace
}  // namespace nuxa
