/*
 * Pins down when components receive their hooks and when scene changes take effect. Test
 * components write lines such as "a:Update@2" into a journal, and the tests compare it with the
 * exact order expected. Most harnesses here step one tick at a time, so the frame number after the
 * @ equals the count of steps so far. Work done between steps carries the number of the last
 * finished frame, which is 0 before the first. Further tests cover transforms, tag lookup and the
 * event type on their own.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Component.h"

namespace nuxa {
namespace {

// Set by the fixture for the length of one test. The hooks use it without a null check, so the
// recording components belong in LifecycleTest tests.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives, with the frame, into the journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string label = "r") : label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        journal->push_back(label + ":" + hook + "@" + std::to_string(Time::frameCount));
    }
    std::string label;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    // The harness is a local of the test body and is gone by now, so hooks that run while it is
    // torn down still find the journal.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
    // Lines in the journal that start with a prefix, in order.
    std::vector<std::string> With(const std::string& label) {
        std::vector<std::string> out;
        for (auto& l : lines) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (l.rfind(label, 0) == 0) out.push_back(l);
        }
        return out;
    }
};

TEST_F(LifecycleTest, FrameOrderOfHooks) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    h.LoadScene("S", [](Scene& s) { s.CreateObject("a").AddComponent<Recorder>("a"); });
    h.StepFrames(2);
    // Awake and OnEnable run while the scene is being built, at frame 0. Start waits for the first
    // tick and comes before that tick's FixedUpdate.
    std::vector<std::string> expected = {
        "a:Awake@0",      "a:OnEnable@0",    "a:Start@1",  "a:FixedUpdate@1", "a:Update@1",
        "a:LateUpdate@1", "a:FixedUpdate@2", "a:Update@2", "a:LateUpdate@2",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsNextFrame) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    struct Spawner : Component {
        void Update() override {
            // Awake and OnEnable run at once, inside frame 2. The new component gets no LateUpdate
            // in that frame, although that pass is still to come: Start has to run first.
            if (Time::frameCount == 2) GameObject::Create("late").AddComponent<Recorder>("late");
        }
    };
    h.LoadScene("S", [](Scene& s) { s.CreateObject("spawner").AddComponent<Spawner>(); });
    h.StepFrames(3);
    std::vector<std::string> expected = {"late:Awake@2",       "late:OnEnable@2", "late:Start@3",
                                         "late:FixedUpdate@3", "late:Update@3",   "late:LateUpdate@3"};
    EXPECT_EQ(With("late"), expected);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeAndHidingDisables) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    GameObject* parent = nullptr;
    h.LoadScene("S", [&](Scene& s) {
        parent = &s.CreateObject("parent");
        parent->SetActive(false);
        // The child is active itself but sits under an inactive parent, which is enough to hold
        // back even Awake.
        s.CreateObject("child", parent).AddComponent<Recorder>("c");
    });
    h.StepFrames(2);
    EXPECT_TRUE(lines.empty());
    // This falls between two ticks, so Awake and OnEnable carry frame 2 and Start follows in frame
    // 3. Hiding the parent again is logged the same way, as OnDisable@3, and the tick after it
    // adds nothing.
    parent->SetActive(true);
    h.Step();
    parent->SetActive(false);
    h.Step();
    std::vector<std::string> expected = {"c:Awake@2",  "c:OnEnable@2",   "c:Start@3",    "c:FixedUpdate@3",
                                         "c:Update@3", "c:LateUpdate@3", "c:OnDisable@3"};
    EXPECT_EQ(lines, expected);
}

TEST_F(LifecycleTest, DestroyMarksNowAndFreesAtEndOfFrame) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    GameObject* parent = nullptr;
    Recorder* childRecorder = nullptr;
    h.LoadScene("S", [&](Scene& s) {
        parent = &s.CreateObject("parent");
        childRecorder = &s.CreateObject("child", parent).AddComponent<Recorder>("c");
    });
    h.Step();
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    // Drops the lines of the first tick, so what follows comes from the destruction alone.
    lines.clear();
    Destroy(parent);
    EXPECT_FALSE(parentRef);  // null from the mark on
    EXPECT_FALSE(childRef);
    EXPECT_EQ(h.Scenes().ObjectCount(), 2u);  // still there until the end of the frame
    h.Step();
    // Destroy is called after frame 1, yet both hooks carry frame 2: they wait for the next step.
    // There is no Update@2, so a marked component is already left out of the passes.
    std::vector<std::string> expected = {"c:OnDisable@2", "c:OnDestroy@2"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(h.Scenes().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentRoots) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    h.GetEngine().Scenes().Register("Next",
                                    [](Scene& s) { s.CreateObject("fresh").AddComponent<Recorder>("n"); });
    Ref<GameObject> keeper, child, ordinary;
    int loadedEvents = 0;
    std::string loadedName;
    h.LoadScene("First", [&](Scene& s) {
        GameObject& k = s.CreateObject("keeper");
        child = s.CreateObject("child", &k);
        // The call names the child, but the root above it must survive too, or the child would go
        // with it.
        DontDestroyOnLoad(*child);  // marks the whole root
        keeper = k;
        ordinary = s.CreateObject("ordinary");
    });
    // Subscribed after First has loaded, so the count of 1 belongs to Next.
    h.Scenes().sceneLoaded.Add([&](Scene& s) {
        ++loadedEvents;
        loadedName = s.name;
    });
    h.Step();
    h.Scenes().LoadScene("Next");
    EXPECT_EQ(h.Scenes().ActiveSceneName(), "First");  // applied at the end of the frame
    h.Step();
    EXPECT_EQ(h.Scenes().ActiveSceneName(), "Next");
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(child);
    EXPECT_FALSE(ordinary);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(loadedName, "Next");
    ASSERT_NE(GameObject::Find("fresh"), nullptr);
    // Next is built within the second step, so its object wakes at frame 2 and has no Start yet.
    EXPECT_EQ(With("n"), (std::vector<std::string>{"n:Awake@2", "n:OnEnable@2"}));
}

TEST_F(LifecycleTest, AsyncLoadCompletesOnALaterFrameAndLastLoadWins) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    h.GetEngine().Scenes().Register("A", [](Scene& s) { s.CreateObject("a"); });
    h.GetEngine().Scenes().Register("B", [](Scene& s) { s.CreateObject("b"); });
    h.LoadScene("Start", [](Scene&) {});
    auto op = h.Scenes().LoadSceneAsync("A");
    h.Step();
    // A plain load is applied by the next step; the async one is still pending after it and
    // finishes in the second.
    EXPECT_FALSE(op->isDone);
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(h.Scenes().ActiveSceneName(), "A");

    h.Scenes().LoadScene("A");
    // Both requests come before the same step. The later one replaces the earlier, so A is not
    // left behind beside B.
    h.Scenes().LoadScene("B");
    h.Step();
    EXPECT_EQ(h.Scenes().ActiveSceneName(), "B");
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, TransformHierarchyWorldAndLocal) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    h.LoadScene("S", [](Scene&) {});
    GameObject& parent = GameObject::Create("p");
    parent.transform().localPosition = {1, 2};
    parent.transform().localEulerAngles = {0, 0, 90};
    parent.transform().localScale = {2, 2, 1};
    GameObject& child = GameObject::Create("c", &parent);
    child.transform().localPosition = {1, 0};
    Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 1, 1e-5);
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // the parent's (1, 2) to (1, 4).
    EXPECT_NEAR(world.y, 4, 1e-5);
    // Takes a world position and has to undo the parent: (5, 5) less (1, 2) is (4, 3), turned back
    // it is (3, -4), and halved it is a local (1.5, -2).
    child.transform().SetPosition({5, 5});
    EXPECT_NEAR(child.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 5, 1e-5);
    // Re-parenting to the root keeps the world position and angle.
    child.transform().SetParent(nullptr);
    // With no parent the local values are the world ones, so the child takes on the parent's 90
    // degrees and scale of 2 as its own.
    EXPECT_NEAR(child.transform().localPosition.x, 5, 1e-5);
    EXPECT_NEAR(child.transform().localEulerAngles.z, 90, 1e-5);
    EXPECT_NEAR(child.transform().localScale.x, 2, 1e-5);
    EXPECT_EQ(GameObject::Find("c"), &child);
}

// The passes skip what a class is known by its type not to have: every way a class can have a
// hook still gets it, and in creation order, whether it was active from the start or shown late.
namespace hooks {
// Overrides no hook itself, so each struct derived from it shows one way of having a hook.
struct Ticking : Component {
    explicit Ticking(std::string label) : label(std::move(label)) {}
    void Note(const char* hook) { journal->push_back(label + ":" + hook + "@" + std::to_string(Time::frameCount)); }
    std::string label;
};
struct Direct : Ticking {
    using Ticking::Ticking;
    void Update() override { Note("Update"); }
};
struct Hidden : Ticking {
    using Ticking::Ticking;
private:
    // A private override still runs when called through the base class, but code outside cannot
    // name Hidden::LateUpdate. A check that relies on naming it would miss this hook.
    void LateUpdate() override { Note("LateUpdate"); }
};
// Update is inherited from Direct and not declared here, so looking at the class's own members is
// not enough: both hooks must arrive.
struct FromBase : Direct {
    using Direct::Direct;
    void FixedUpdate() override { Note("FixedUpdate"); }
};
struct Overloaded : Ticking {
    using Ticking::Ticking;
    void Update() override { Note("Update"); }
    // The second overload makes the bare name Update ambiguous, which would defeat a check that
    // takes the member's address without giving its type.
    void Update(int) {}
};
struct Plain : Component {};
}  // namespace hooks

TEST_F(LifecycleTest, EveryClassWithAHookGetsItAndTheRestAreSkipped) {
    Harness h{Time::kTickSeconds};  // a step is one tick
    GameObject* later = nullptr;
    h.LoadScene("S", [&](Scene& s) {
        s.CreateObject("plain").AddComponent<hooks::Plain>();
        s.CreateObject("a").AddComponent<hooks::Direct>("direct");
        s.CreateObject("b").AddComponent<hooks::Hidden>("hidden");
        later = &s.CreateObject("c");
        // Hidden through the first tick, then shown. It was created before "overloaded" and must
        // run before it in frame 2, not at the end of the list.
        later->SetActive(false);
        later->AddComponent<hooks::FromBase>("base");
        s.CreateObject("d").AddComponent<hooks::Overloaded>("overloaded");
    });
    h.StepFrames(1);
    later->SetActive(true);
    h.StepFrames(1);
    // Each pass goes through all the objects before the next pass begins, so in frame 2 the
    // FixedUpdate of "base" comes ahead of the Update of "direct", which was created earlier.
    const std::vector<std::string> expected = {
        "direct:Update@1",     "overloaded:Update@1", "hidden:LateUpdate@1", "base:FixedUpdate@2",
        "direct:Update@2",     "base:Update@2",       "overloaded:Update@2", "hidden:LateUpdate@2",
    };
    EXPECT_EQ(lines, expected);
}

TEST(GameObjectTest, FindWithTagTakesTheFirstActiveObjectInHierarchyOrder) {
    Harness h;
    h.LoadScene("S", [](Scene&) {});
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    GameObject& hidden = GameObject::Create("hidden");
    hidden.tag = "Player";
    hidden.SetActive(false);
    GameObject& root = GameObject::Create("root");
    // Two levels below an untagged root, so the search has to go down into root before it moves on
    // to "later".
    GameObject& deep = GameObject::Create("deep", &GameObject::Create("middle", &root));
    deep.tag = "Player";
    GameObject& later = GameObject::Create("later");
    later.tag = "Player";
    EXPECT_EQ(GameObject::FindWithTag("Player"), &deep) << "inactive objects are skipped";
    root.SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &later) << "so are children of an inactive object";
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
}

TEST(EventTest, BehavesLikeAMulticastDelegate) {
    // Subscriptions are keyed by an address. The ints a and b serve only as such keys, and their
    // values are not used.
    Event<int> event;
    std::vector<std::string> calls;
    int a = 0, b = 0;
    event.Add(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Add(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });  // twice: called twice
    event.Add(&b, [&](int) {
        calls.push_back("b");
        // The handler is removed while the event is still calling it, which must neither upset
        // this call nor leave it subscribed for the next.
        event.Remove(&b);  // removes itself while raised
    });
    event.Remove(&calls);  // absent: nothing happens
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1", "b"}));
    calls.clear();
    // One of the two subscriptions under this key goes. The handler of b has already removed
    // itself, so a single "a2" is left.
    event.Remove(&a);  // one subscription only
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

}  // namespace
}  // namespace nuxa
