#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace nuxa {
namespace {

std::vector<std::string>* journal = nullptr;

// Notes every contact its object hears: "<receiver> trigger <other>".
class Listener : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger", other); }
    void OnCollisionEnter2D(Collider2D& other) override { Note("collision", other); }
    void Note(const char* kind, Collider2D& other) {
        journal->push_back(gameObject().name + " " + kind + " " + other.gameObject().name);
    }
};

class ContactTest : public ::testing::Test {
protected:
    ContactTest() : h(0.02) {  // one fixed step per frame
        journal = &lines;
        h.GetEngine().AddSystem<Physics2D>();
        h.LoadScene("S", [](Scene&) {});
    }
    ~ContactTest() override { journal = nullptr; }

    template <typename C = CircleCollider2D>
    C& Body(const char* name, Vec2 at, bool trigger = true) {
        GameObject& o = GameObject::Create(name);
        o.transform().localPosition = at;
        C& c = o.AddComponent<C>();
        c.isTrigger = trigger;
        o.AddComponent<Listener>();
        return c;
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    Harness h;
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST_F(ContactTest, EnterFiresOncePerOverlapAndAgainAfterSeparating) {
    auto& star = Body("star", {0, 0});
    Body<BoxCollider2D>("trap", {3, 0});
    h.Step();
    EXPECT_TRUE(Take().empty());
    star.transform().localPosition.x = 2.2f;  // box edge at 2.5, circle reaches 2.7
    h.Step();
    EXPECT_EQ(Take(), (Lines{"star trigger trap", "trap trigger star"}));
    h.StepFrames(5);
    star.transform().localPosition.x = 2.4f;
    h.StepFrames(5);
    EXPECT_TRUE(Take().empty());
    star.transform().localPosition.x = 0;
    h.Step();
    star.transform().localPosition.x = 2.4f;
    h.Step();
    EXPECT_EQ(Take(), (Lines{"star trigger trap", "trap trigger star"}));
}

TEST_F(ContactTest, DisablingOrHidingForgetsThePairAndComingBackFiresAgain) {
    auto& star = Body("star", {0, 0});
    Body("pickup", {0.5f, 0});
    h.Step();
    EXPECT_EQ(Take().size(), 2u);

    star.SetEnabled(false);
    h.Step();
    EXPECT_TRUE(Take().empty());
    star.SetEnabled(true);
    h.Step();
    EXPECT_EQ(Take().size(), 2u);

    // Off and on again between two fixed steps still counts as leaving.
    star.gameObject().SetActive(false);
    star.gameObject().SetActive(true);
    h.Step();
    EXPECT_EQ(Take().size(), 2u);

    // A disabled listener hears nothing; the other side still does.
    star.GetComponent<Listener>()->SetEnabled(false);
    star.SetEnabled(false);
    star.SetEnabled(true);
    h.Step();
    EXPECT_EQ(Take(), (Lines{"pickup trigger star"}));
}

TEST_F(ContactTest, DestroyedColliderLeavesWithoutFiring) {
    auto& star = Body("star", {0, 0});
    auto& pickup = Body("pickup", {5, 0});
    h.Step();
    Destroy(&pickup.gameObject());
    pickup.transform().localPosition.x = 0;  // still in memory until the end of the frame
    star.transform().localPosition.x = 0.1f;
    h.StepFrames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics2D::ActiveColliders().size(), 1u);
}

TEST_F(ContactTest, ACallbackThatDestroysAnotherBodyStopsItsLaterContacts) {
    struct Eater : Component {
        void OnTriggerEnter2D(Collider2D& other) override { Destroy(&other.gameObject()); }
    };
    auto& star = Body("star", {10, 0});
    star.gameObject().AddComponent<Eater>();
    Body("a", {0, 0});
    Body("b", {0.2f, 0});  // overlaps a as well
    h.Step();
    Take();
    star.transform().localPosition.x = 0.1f;
    h.Step();
    // Pairs in creation order: star eats a, whose listener is gone with it; then b; the a/b
    // pair is dropped because both are destroyed by then.
    const Lines got = Take();
    EXPECT_EQ(got, (Lines{"star trigger a", "star trigger b"}));
    h.Step();
    EXPECT_EQ(h.Scenes().ObjectCount(), 1u);
}

TEST_F(ContactTest, NothingWhileTimeScaleIsZero) {
    auto& star = Body("star", {0, 0});
    Body("pickup", {3, 0});
    h.Step();
    Time::timeScale = 0;
    star.transform().localPosition.x = 3;
    h.StepFrames(10);
    EXPECT_TRUE(Take().empty());
    Time::timeScale = 1;
    h.Step();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(ContactTest, SolidBodiesCollideAndTriggersWinOverSolid) {
    Body("ball", {0, 0}, false);
    Body<BoxCollider2D>("wall", {0.9f, 0}, false);
    Body("gate", {-0.9f, 0}, true);
    h.Step();
    EXPECT_EQ(Take(), (Lines{"ball collision wall", "wall collision ball", "ball trigger gate",
                             "gate trigger ball"}));
}

TEST_F(ContactTest, WorldScaleAndRotationApplyToSizes) {
    struct Case {
        const char* name;
        Vec3 scale;
        float degrees;
        float gap;  // centre distance along x
        bool touches;
    };
    const Case cases[] = {
        {"unscaled apart", {1, 1, 1}, 0, 1.4f, false},
        {"doubled reaches", {2, 2, 1}, 0, 1.4f, true},        // circle 1.0 + box 0.5
        {"larger axis counts", {0.5f, 3, 1}, 0, 1.9f, true},  // radius 1.5 from the y scale
        {"turned box corner", {1, 1, 1}, 45, 1.15f, true},    // corner at 0.707 + 0.5 = 1.207
        {"upright box edge", {1, 1, 1}, 0, 1.15f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = GameObject::Create("parent");
        parent.transform().localScale = c.scale;
        GameObject& ball = GameObject::Create("ball", &parent);
        ball.AddComponent<CircleCollider2D>();  // radius 0.5
        GameObject& box = GameObject::Create("box");
        box.transform().localPosition = {c.gap, 0, 0};
        box.transform().localEulerAngles.z = c.degrees;
        auto& boxCollider = box.AddComponent<BoxCollider2D>();  // 1 x 1
        EXPECT_EQ(ball.GetComponent<CircleCollider2D>()->Overlaps(boxCollider), c.touches);
        EXPECT_EQ(Physics2D::OverlapCircleAll({c.gap, 0}, 0.01f).size(), 1u);
        Destroy(&parent);
        Destroy(&box);
        h.Step();
    }
}

// Moves its object by a fixed amount every step, as the round's bodies move.
class Mover : public Component {
public:
    Vec3 perStep{};
    void FixedUpdate() override { transform().localPosition += perStep; }
};

TEST_F(ContactTest, FastBodiesThatCrossWithinAStepStillMeet) {
    // Each step moves the trap farther than both bodies are wide together (0.9 a step is what a
    // 0.02 s step makes of 45 units a second): tested only where each step ends, the trap would
    // jump from above the star to below it.
    struct Case {
        const char* name;
        bool boxTrap, boxStar;
        Vec3 perStep;
        bool meets;
    };
    const Case cases[] = {
        {"circles head on", false, false, {0, -0.9f, 0}, true},
        {"box trap on a circle", true, false, {0, -0.9f, 0}, true},
        {"boxes", true, true, {0, -0.9f, 0}, true},
        {"diagonal pass", false, false, {0.45f, -0.9f, 0}, true},
        {"passes beside", false, false, {0, -0.9f, 0}, false},
        {"a jump is a placement", false, false, {0, -4.5f, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool beside = std::string(c.name) == "passes beside";
        GameObject& star = GameObject::Create("star");
        star.transform().localPosition = {beside ? 0.5f : 0.0f, 0, 0};
        if (c.boxStar) {
            star.AddComponent<BoxCollider2D>().size = {0.2f, 0.2f};
        } else {
            star.AddComponent<CircleCollider2D>().radius = 0.1f;
        }
        star.AddComponent<Listener>();
        GameObject& trap = GameObject::Create("trap");
        // Starts above the star and ends the step after next below it, never overlapping at a
        // step's end.
        trap.transform().localPosition = Vec3{0, 0.5f, 0} - Vec3{c.perStep.x, 0, 0} * 0.5f;
        if (c.boxTrap) {
            auto& box = trap.AddComponent<BoxCollider2D>();
            box.size = {0.2f, 0.2f};
            box.isTrigger = true;
        } else {
            auto& circle = trap.AddComponent<CircleCollider2D>();
            circle.radius = 0.1f;
            circle.isTrigger = true;
        }
        h.Step();  // both taking part: the sweep starts from here
        trap.AddComponent<Mover>().perStep = c.perStep;
        h.StepFrames(3);
        const Lines got = Take();
        EXPECT_EQ(got, c.meets ? (Lines{"star trigger trap"}) : Lines{});
        EXPECT_EQ(h.GetEngine().GetSystem<Physics2D>()->ContactCount(), 0u);  // met on the way only
        Destroy(&star);
        Destroy(&trap);
        h.Step();
    }
}

TEST_F(ContactTest, AColumnOfBodiesFindsTheSamePairsAsCheckingEveryPair) {
    // Everything in one narrow column (traps that fall where the view is): the broad phase must
    // still find exactly the overlapping pairs.
    std::vector<CircleCollider2D*> bodies;
    for (int i = 0; i < 120; ++i) {
        GameObject& o = GameObject::Create("b" + std::to_string(i));
        o.transform().localPosition = {static_cast<float>(i % 3) * 0.05f,
                                       static_cast<float>((i * 37) % 120) * 0.09f, 0};
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = 0.05f + static_cast<float>(i % 5) * 0.01f;
        c.isTrigger = true;
        bodies.push_back(&c);
    }
    h.Step();
    size_t expected = 0;
    auto* physics = h.GetEngine().GetSystem<Physics2D>();
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const bool touching = bodies[i]->Overlaps(*bodies[j]);
            expected += touching ? 1 : 0;
            EXPECT_EQ(physics->IsTouching(*bodies[i], *bodies[j]), touching) << i << " " << j;
        }
    }
    EXPECT_GT(expected, 50u);
    EXPECT_EQ(physics->ContactCount(), expected);
}

}  // namespace
}  // namespace nuxa
