// Large touch targets: with the comfort option on, every button of every screen, in the menus and
// in a round, takes presses over at least 48 dp, and the grown areas do not steal presses from
// each other (a press at a widget's centre is its own).
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"
#include "game/core/Comfort.h"
#include "game/menus/MenuFixture.h"
#include "game/play/IngameManagers.h"
#include "game/play/MissionResultView.h"
#include "game/play/RoundHud.h"
#include "game/play/screens/RoundScreens.h"

namespace nuxa::test {
namespace {

class TouchTargets : public MenuTest {
protected:
    TouchTargets() {
        PlayerPrefs::Open(dir.path());
        Comfort::SetLargeTargets(true);
    }
    ~TouchTargets() override {
        Comfort::SetLargeTargets(false);
        EventSystem::SetMinimumTarget(0);
    }

    // Whether a finger reaches the widget somewhere on what shows of it, as drawn.
    static bool Reachable(const EventSystem& events, const Rect& seen, const GameObject* object) {
        const float saved = EventSystem::MinimumTarget();
        EventSystem::SetMinimumTarget(0);
        bool reached = false;
        for (float fx : {0.5f, 0.2f, 0.8f})
            for (float fy : {0.5f, 0.2f, 0.8f})
                reached = reached || events.ClickTargetAt(
                                         {seen.x + seen.width * fx, seen.y + seen.height * fy}) == object;
        EventSystem::SetMinimumTarget(saved);
        return reached;
    }

    // Every interactable widget now on screen: its target is large enough and its centre is its own.
    int CheckScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        const EventSystem* events = EventSystem::current();
        if (!events) {
            ADD_FAILURE() << "no UI";
            return 0;
        }
        const float least = Comfort::kTouchTargetDp * Comfort::kUnitsPerDp;
        int checked = 0;
        for (const UiNode& node : UiTree::Build(540, 960)) {
            const Selectable* widget = node.object->GetComponent<Selectable>();
            if (!widget || !widget->IsInteractable() || !node.blocksRaycasts) continue;
            Rect seen = node.screen;
            if (node.clip) {
                const float x0 = std::max(seen.x, node.clip->x), y0 = std::max(seen.y, node.clip->y);
                const float x1 = std::min(seen.x + seen.width, node.clip->x + node.clip->width);
                const float y1 = std::min(seen.y + seen.height, node.clip->y + node.clip->height);
                if (x1 <= x0 || y1 <= y0) continue;  // scrolled out of its list
                seen = {x0, y0, x1 - x0, y1 - y0};
            }
            if (!Reachable(*events, seen, node.object)) continue;  // under another screen
            SCOPED_TRACE(node.object->name);
            ++checked;
            const Rect target = EventSystem::TargetArea(node.screen, node.pixelsPerUnit);
            EXPECT_GE(target.width / node.pixelsPerUnit, least - 0.5f);
            EXPECT_GE(target.height / node.pixelsPerUnit, least - 0.5f);
            // A press near the middle of what shows goes to the widget, not to a neighbour's grown area.
            EXPECT_EQ(events->ClickTargetAt(seen.center()), node.object);
            // A press within the grown area but off the drawn widget still reaches a button.
            const Vec2 c = node.screen.center();
            for (Vec2 edge : {Vec2{target.x + 1, c.y}, Vec2{target.x + target.width - 1, c.y},
                              Vec2{c.x, target.y + 1}, Vec2{c.x, target.y + target.height - 1}}) {
                if (edge.x < 0 || edge.y < 0 || edge.x > 540 || edge.y > 960) continue;
                if (node.clip && !node.clip->Contains(edge)) continue;
                EXPECT_NE(events->ClickTargetAt(edge), nullptr) << edge.x << ", " << edge.y;
            }
        }
        return checked;
    }
};

TEST_F(TouchTargets, EveryButtonOfTheMenusAndTheRoundTakesPressesOverFortyEightDp) {
    OpenMenu();
    struct Screen {
        const char* name;
        std::vector<const char*> clicks;  // from the main panel
    };
    const Screen menus[] = {
        {"main panel", {}},
        {"settings", {"SettingButton"}},
        {"comfort settings", {"SettingButton", "ComfortTab"}},
        {"delete-data dialog", {"SettingButton", "WithdrowButton"}},
        {"scores", {"AdsButton"}},
        {"league", {"LeaderButton"}},
        {"world list", {"ExploreButton"}},
        {"level list", {"ExploreButton", "PlanetUI/Planet_1"}},
        {"rate us", {"RateUSButton"}},
        {"daily run", {"DailyButton"}},
    };
    for (const Screen& s : menus) {
        OpenMenu();
        for (const char* click : s.clicks) Click(click);
        EXPECT_GT(CheckScreen(s.name), 0) << s.name << ": no buttons found";
    }
    OpenMenu();
    Back();
    EXPECT_GT(CheckScreen("quit dialog"), 0);

    manager->GameMode = MetaData::GameMode::Endless;
    harness.Scenes().LoadSceneImmediately("InGame");
    harness.StepFrames(30);
    IngameManagers& round = *IngameManagers::Instance;
    round.Hud->PuaseButton->interactable = true;
    EXPECT_GT(CheckScreen("round"), 0);
    const std::function<GameObject*()> screens[] = {
        [&] { return round.Hud->CrashMenu.Get(); },
        [&] { return round.Screens->PauseUI ? &round.Screens->PauseUI->gameObject() : nullptr; },
        [&] { return round.Screens->OppsUI ? &round.Screens->OppsUI->gameObject() : nullptr; },
    };
    for (const auto& screen : screens) {
        GameObject* shown = screen();
        ASSERT_NE(shown, nullptr);
        shown->SetActive(true);
        harness.StepFrames(40);  // past the video buttons' arming time
        EXPECT_GT(CheckScreen(shown->name), 0);
        shown->SetActive(false);
        harness.StepFrames(2);
    }
}

}  // namespace
}  // namespace nuxa::test
