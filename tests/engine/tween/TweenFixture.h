#pragma once
// A headless engine with a tween manager, stepped at a dt that adds up exactly (1/16 s).
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace nuxa {

// Stands in for sprite renderers and UI images: the shortcuts only need these two members.
class Swatch : public Component {
public:
    Color color = Color::white();
    float fillAmount = 0;
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kDt = Time::kTickSeconds;
    TweenFixture() : h(kDt) {
        h.GetEngine().AddSystem<TweenManager>();
        h.LoadScene("S", [](Scene&) {});
    }
    GameObject& Make(const char* name, Vec3 at = {}) {
        GameObject& o = GameObject::Create(name);
        o.transform().localPosition = at;
        return o;
    }
    void Seconds(double s) { h.StepFrames(static_cast<int>(s / kDt + 0.5)); }
    Harness h;
};

}  // namespace nuxa
