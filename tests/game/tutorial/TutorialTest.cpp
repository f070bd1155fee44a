// The first-play tutorial through the real round: the control choice, the guided first mission
// under both controls, skipping (button and back key), and the once-only control-button hint.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/online/ZelmoraAnalyticsHelper.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/RoundFixture.h"
#include "game/play/RoundHud.h"
#include "game/play/RoundStage.h"
#include "game/play/screens/GenericUIScript.h"
#include "game/play/screens/RoundScreens.h"
#include "game/tutorial/PauseTutorialScript.h"
#include "game/tutorial/TutorialControlHandIngame.h"
#include "game/tutorial/TutorialInGameScript.h"
#include "game/tutorial/TutorialSliderScript.h"
#include "game/tutorial/TutorialTouchScirpt.h"
#include "game/world/ZelmoraCore.h"
#include "services/analytics/Analytics.h"

namespace nuxa::test {
namespace {

using Keys = MetaData::ConstVariable::FilesSetting;
using Step = MetaData::Tutorial;

// Adds to the round fixture the start of a first play and helpers that reach the tutorial's
// objects and press them through real input. Analytics counts are shared state, so they are
// cleared before and after a test; otherwise the totals in the skip test would include events from
// elsewhere.
class TutorialTest : public RoundTest {
protected:
    TutorialTest() { Analytics::Reset(); }
    ~TutorialTest() override { Analytics::Reset(); }

    // A new player: no control chosen yet, the first mission in tutorial mode.
    void FirstEverRound() {
        // Both conditions are set before the mission starts: no stored control choice, and
        // CreateAccount on, which marks the guided mission. The round then comes up with the
        // control choice showing and the star hidden.
        GameManager::Scurity.DeleteData(Keys::OnDoneTutorial);
        manager->CreateAccount = true;
        StartMission("Planet_1_Level_1");
        harness.StepFrames(2);
    }
    // Searches the control choice first and the overlay second, and the first match wins. A root
    // that is not there is skipped, and a path found in neither gives null, which Click reports as
    // a failed assertion.
    GameObject* Find(const char* path) {
        for (GameObject* root : {Round().Hud->Tutorial.Get(), Round().Hud->TutorialUI.Get()}) {
            if (!root) continue;
            if (Transform* found = root->transform().Find(path)) return &found->gameObject();
        }
        return nullptr;
    }
    void Click(const Ref<GameObject>& object) {
        // A failed ASSERT leaves just this helper, not the calling test, so the test goes on to
        // its next line without the tap.
        ASSERT_TRUE(object);
        input->Tap(object->GetComponent<RectTransform>()->ScreenRect().center());
        Settle();
    }
    void Click(const char* path) { Click(Ref<GameObject>(Find(path))); }
    void SwipeSide(bool right) {
        // Moves 120 units sideways from the play point with no vertical part, so the sign alone
        // decides the side.
        input->Swipe(PlayPoint(), PlayPoint() + Vec2{right ? 120.0f : -120.0f, 0});
        Settle();
    }
    bool OverlayUp() { return Round().Hud->TutorialUI && Round().Hud->TutorialUI->activeSelf(); }
    // Runs until the star is held at a trigger point (or the time is up).
    bool RunToStop(double seconds = 12) {
        const double end = Time::realtimeExact + seconds;
        // The stepping ends on a stop or on the deadline, and both satisfy the condition.
        // IsStopMove is therefore tested again: after a timeout it is still false, and so is the
        // result.
        return harness.StepUntil([&] { return Round().IsStopMove || Time::realtimeExact > end; }) &&
               Round().IsStopMove;
    }
    // Uses the two-argument form, which asks without writing. The one-argument form would create
    // the missing key and give the opposite answer.
    bool Stored(const char* key) { return GameManager::Scurity.Chicking(key, true); }
};

TEST_F(TutorialTest, SlideChoiceHeadsRightAndTheGestureShownAtEachStopMovesTheStarOn) {
    FirstEverRound();
    ASSERT_TRUE(Round().Hud->Tutorial->activeSelf()) << "the control choice is not shown";
    EXPECT_FALSE(Round().Stage->PlayerObject->activeSelf());
    EXPECT_FALSE(IngameManagers::OnDoneTutorial);

    Click("SlideButtonCard/SlideButton");
    EXPECT_FALSE(Round().Hud->Tutorial->activeSelf());
    EXPECT_TRUE(Round().Stage->PlayerObject->activeSelf());
    EXPECT_EQ(Round().Control, MetaData::ControlType::Slide);
    // The choice is kept as text: "1" for Slide here, "0" for Touch in the next test.
    EXPECT_EQ(GameManager::Scurity.Reading(Keys::Control), "1");
    EXPECT_TRUE(Stored(Keys::OnDoneTutorial));
    EXPECT_EQ(Round().TutorialEnum, Step::ControlRightOrOnTouch);
    EXPECT_TRUE(Star().isRight);
    ASSERT_TRUE(OverlayUp());
    harness.Step();
    ASSERT_TRUE(TutorialSliderScript::instance);
    EXPECT_TRUE(TutorialSliderScript::instance->RightRotate->activeSelf())
        << "the first hint is not a right swipe";
    EXPECT_FALSE(TutorialInGameScript::instance->TouchObject->activeSelf());

    // The wrong side is tried first, while the round is still waiting. Swiping right first would
    // start the round and leave nothing to refuse.
    SwipeSide(false);
    EXPECT_FALSE(IngameManagers::IsStartGame()) << "a left swipe started the round on a right-swipe step";
    SwipeSide(true);
    EXPECT_TRUE(IngameManagers::IsStartGame());
    EXPECT_GT(Star().Direction.x, 0);
    EXPECT_FALSE(OverlayUp());

    // Each stop asks for the other side; the wrong side does nothing; the last one finishes.
    bool right = false;
    int stops = 0;
    // Ends when the mission finishes and clears CreateAccount, or when no stop comes within the
    // time limit. The CreateAccount check after the loop tells the two apart.
    while (manager->CreateAccount && RunToStop()) {
        ++stops;
        SCOPED_TRACE(stops);
        EXPECT_TRUE(OverlayUp());
        EXPECT_EQ(TutorialSliderScript::instance->IsRight, right);
        EXPECT_EQ(TutorialSliderScript::instance->RightRotate->activeSelf(), right);
        // Remembers where the star is held, so that any movement after the wrong swipe shows up as
        // a changed position.
        const Vec3 held = StarAt();
        if (!right) {
            SwipeSide(true);
            EXPECT_EQ(StarAt(), held) << "the wrong swipe moved the star on";
        }
        SwipeSide(right);
        EXPECT_FALSE(Round().IsStopMove);
        EXPECT_EQ(Star().Direction.x > 0, right);
        right = !right;
    }
    // Two stops are the least that cover both sides, left and then right. The check also keeps the
    // test from passing with a loop body that never ran.
    EXPECT_GE(stops, 2);
    EXPECT_FALSE(manager->CreateAccount) << "the guided mission did not finish";
    EXPECT_TRUE(Stored(Keys::FirstRun));
    EXPECT_EQ(Round().TutorialEnum, Step::None);
    EXPECT_TRUE(Round().Hud->PuaseButton->gameObject().activeSelf()) << "the pause button did not come back";
}

TEST_F(TutorialTest, TouchControlTapsThroughTheStopsAndIgnoresTapsBetweenThem) {
    FirstEverRound();
    Click("TouchButtonCard/TouchButton");
    EXPECT_EQ(GameManager::Scurity.Reading(Keys::Control), "0");
    // Slide moves on to ControlRightOrOnTouch at this point. Under Touch there is no side to ask
    // for, so the step stays None.
    EXPECT_EQ(Round().TutorialEnum, Step::None);
    harness.Step();
    EXPECT_TRUE(TutorialInGameScript::instance->TouchObject->activeSelf());
    Tap();
    EXPECT_TRUE(IngameManagers::IsStartGame());
    EXPECT_EQ(Round().TutorialEnum, Step::NoTouch);
    // Saved after the starting tap, so it holds the heading in use during the NoTouch step, when a
    // tap must change nothing.
    const float heading = Star().Direction.x;
    Tap();
    EXPECT_EQ(Star().Direction.x, heading) << "a tap between stops turned the star";

    int stops = 0;
    while (manager->CreateAccount && RunToStop()) {
        ++stops;
        SCOPED_TRACE(stops);
        // Read before the tap, while the star is still held at this stop. The final stop keeps
        // Complete, whereas the turn steps are turned into None under Touch.
        const bool last = Round().TutorialEnum == Step::Complete;
        if (!last) {
            EXPECT_EQ(Round().TutorialEnum, Step::None) << "a turn step under Touch did not become None";
        }
        // Two flags that differ mean that exactly one of the texts is visible; both shown or both
        // hidden would fail.
        EXPECT_TRUE(TutorialTouchScirpt::instance->LeftText->activeSelf() !=
                    TutorialTouchScirpt::instance->RightText->activeSelf());
        // Taken before the tap because the tap reverses it: a heading of 1 has to become -1.
        // Changing the sign of a float is exact, so plain equality is enough.
        const float before = Star().Direction.x;
        Tap();
        EXPECT_EQ(Star().Direction.x, -before);
        EXPECT_FALSE(Round().IsStopMove);
    }
    EXPECT_GE(stops, 2);
    EXPECT_FALSE(manager->CreateAccount);
    EXPECT_TRUE(Stored(Keys::FirstRun));
}

TEST_F(TutorialTest, StopPointsFireOnceForThePlayerOnlyAndWallPointsEveryTime) {
    FirstEverRound();
    Click("TouchButtonCard/TouchButton");
    ASSERT_TRUE(FirstMissionScript::instance);
    PauseTutorialScript* stop = nullptr;
    PauseTutorialScript* wall = nullptr;
    // Picks the first ordinary stop and the last wall point. Entries that are null or carry no
    // PauseTutorialScript are passed over.
    for (const Ref<GameObject>& point : FirstMissionScript::instance->Triggered) {
        auto* script = point ? point->GetComponent<PauseTutorialScript>() : nullptr;
        if (!script) continue;
        if (script->TriggerAniimationWalls)
            wall = script;
        else if (!stop)
            stop = script;
    }
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->Enum, Step::ControlLeftOrOnTouch);
    EXPECT_FALSE(stop->isRight);

    Collider2D* starCollider = Star().gameObject().GetComponent<Collider2D>();
    ASSERT_TRUE(starCollider);
    // A second object with its own collider stands in for anything that is not the star. The
    // handler is called directly, so the contact does not depend on where the objects are.
    GameObject& other = GameObject::Create("Debris");
    auto& debris = other.AddComponent<CircleCollider2D>();
    stop->OnTriggerEnter2D(debris);
    EXPECT_FALSE(Round().IsStopMove) << "a contact with something other than the star stopped it";
    stop->OnTriggerEnter2D(*starCollider);
    EXPECT_TRUE(Round().IsStopMove);
    // The point's own step is ControlLeftOrOnTouch, but Touch was chosen, so the round receives
    // None.
    EXPECT_EQ(Round().TutorialEnum, Step::None);
    // Puts the round back by hand into the state it has between stops. Without this, the flag left
    // by the first contact would look like a second stop.
    Round().IsStopMove = false;
    Round().TutorialEnum = Step::NoTouch;
    stop->OnTriggerEnter2D(*starCollider);
    EXPECT_FALSE(Round().IsStopMove) << "a second contact stopped the star again";
    EXPECT_EQ(Round().TutorialEnum, Step::NoTouch);

    if (wall) {
        GameObject* hint = TutorialInGameScript::instance->WallObject.Get();
        // The second pass repeats the contact after the hint has gone, which shows that a wall
        // point is not used up as an ordinary stop is.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            wall->OnTriggerEnter2D(*starCollider);
            harness.Step();
            EXPECT_TRUE(hint->activeSelf());
            // Slightly more than the 3 s the hint may stay, so the check does not fall on the very
            // moment it hides.
            StepSeconds(3.2);
            EXPECT_FALSE(hint->activeSelf()) << "the wall hint stayed longer than 3 s";
        }
    }
}

TEST_F(TutorialTest, SkipByButtonOrBackKeyEndsTheGuidedMissionAndMakesThePlanetsSolid) {
    manager->gameObject().AddComponent<ZelmoraAnalyticsHelper>();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "skip button");
        // Clears what the first pass stored. FirstRun would otherwise still be there, and the
        // second pass would find it even if the back key had stored nothing.
        PlayerPrefs::DeleteAll();
        // Set again in each pass, after the stored values are wiped and before the round begins,
        // so that the events counted at the end can be reported.
        ZelmoraCore::CurrentSetting().MiniAnalytics = true;
        FirstEverRound();
        Click("SlideButtonCard/SlideButton");
        harness.Step();
        if (backKey) {
            input->Key(KeyCode::Escape);
            Settle();
        } else {
            Click(TutorialInGameScript::instance->SkipButton);
        }
        EXPECT_FALSE(manager->CreateAccount);
        EXPECT_TRUE(Stored(Keys::FirstRun));
        EXPECT_FALSE(OverlayUp());
        EXPECT_EQ(Round().TutorialEnum, Step::None);
        EXPECT_FALSE(Round().Screens->PauseUI->gameObject().activeSelf())
            << "the skip's back release paused too";
        // The star waits with a hint of what starts it, and no hand is left over.
        harness.Step();
        // The hint is looked up from the overlay's parent, because the overlay itself is inactive
        // after the skip and the hint has to be visible without it.
        Transform* canvas = Round().Hud->TutorialUI->transform().parent();
        Transform* hint = canvas->Find("TapToPlay");
        ASSERT_TRUE(hint);
        EXPECT_TRUE(hint->gameObject().activeInHierarchy()) << "nothing says how to start after the skip";
        // The object is named for tapping, but Slide was chosen, so its text has to speak of
        // swiping.
        EXPECT_EQ(hint->Find("TapToPlayText")->gameObject().GetComponent<Text>()->text, "SWIPE TO PLAY");
        Transform* hand = Round().Hud->Counters->StarValue->transform().parent()->Find("TutorialStarHand");
        ASSERT_TRUE(hand);
        EXPECT_FALSE(hand->gameObject().activeSelf()) << "the star-counter hand stayed after the skip";
        // With every trigger point inactive, none of them can hold the star later in the round.
        for (const Ref<GameObject>& point : FirstMissionScript::instance->Triggered)
            EXPECT_FALSE(point->activeSelf()) << point->name;
        for (const Ref<GameObject>& body : FirstMissionScript::instance->Planet)
            EXPECT_TRUE(body->GetComponent<CircleCollider2D>()->enabled()) << body->name;
        // A plain swipe now plays as in any round.
        SwipeSide(false);
        EXPECT_TRUE(IngameManagers::IsStartGame());
        EXPECT_LT(Star().Direction.x, 0);
    }
    // Counted after the loop: one event for each way of skipping, and one control choice for each
    // of the two rounds.
    EXPECT_EQ(Analytics::Count("SkipTutorial"), 2u);
    EXPECT_EQ(Analytics::Count("SelectedControl"), 2u);
}

TEST_F(TutorialTest, ControlButtonHintShowsOncePerInstallationAndNotInTheGuidedMission) {
    // Looks the hint up again at each call, so that a check made after a new start sees the
    // current round's object and not one from the round before.
    auto hint = [&] {
        auto* found = Round().Hud->TouchSlideButton->transform().parent()->Find("TutorialControlHand");
        return found->gameObject().GetComponent<TutorialControlHandIngame>();
    };
    manager->CreateAccount = true;
    StartMission("Planet_1_Level_1");
    harness.Step();
    EXPECT_FALSE(hint()->Target->activeSelf());
    // The guided mission must leave the key unset, or it would use up the single showing before
    // the player ever saw the hint.
    EXPECT_FALSE(PlayerPrefs::HasKey(TutorialControlHandIngame::kShownKey));

    manager->CreateAccount = false;
    StartEndless();
    harness.Step();
    EXPECT_TRUE(hint()->Target->activeSelf());
    EXPECT_TRUE(hint()->Fader->activeSelf());
    // After 2.1 s the two parts differ: the target is gone while the fader is still active. In the
    // second endless round both stay hidden.
    StepSeconds(2.1);
    EXPECT_FALSE(hint()->Target->activeSelf());
    EXPECT_TRUE(hint()->Fader->activeSelf());

    StartEndless();
    harness.Step();
    EXPECT_FALSE(hint()->Target->activeSelf()) << "shown a second time";
    EXPECT_FALSE(hint()->Fader->activeSelf());
}

}  // namespace
}  // namespace nuxa::test
