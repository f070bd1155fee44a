#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace nuxa
