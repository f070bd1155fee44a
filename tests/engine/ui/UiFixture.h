#pragma once
// A headless engine with a 540 x 960 screen (canvas scale 0.5), a canvas, and gestures played
// through the real input path.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace nuxa::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Application::SetScreenSize(540, 960);
        harness.GetEngine().AddSystem<InputSystem>();  // forgets input left by earlier tests
        input = &harness.GetEngine().AddSystem<InputInjector>();
        canvas = &UiFactory::CreateCanvas("Canvas");
    }
    ~UiTest() override { Application::SetScreenSize(1080, 1920); }

    GameObject* Root() { return &canvas->gameObject(); }

    // A plain rectangle at a canvas point (canvas units from the bottom left), clicks counted.
    Button& MakeButton(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr,
                       int* clicks = nullptr) {
        Image& image = UiFactory::CreateImage(name, parent ? parent : Root(), "");
        auto& rt = *image.GetComponent<RectTransform>();
        rt.Pin({0, 0}, size);
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = centre;
        Button& button = image.gameObject().AddComponent<Button>();
        if (clicks) button.onClick += [clicks] { ++*clicks; };
        return button;
    }

    // Canvas units to screen pixels (scale 0.5 on this screen).
    static Vec2 Px(Vec2 canvasPoint) { return canvasPoint * 0.5f; }

    void Tap(Vec2 screen) {
        input->Tap(screen);
        Settle();
    }
    void Settle() {
        harness.StepUntil([&] { return input->Idle(); }, 600);
        harness.StepFrames(2);
    }
    EventSystem& Events() { return *EventSystem::current(); }

    Harness harness;
    InputInjector* input = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace nuxa::test
