// GetComponent remembers its answers per type: they must follow components being added and
// destroyed, and a base type must find a derived component.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"

namespace nuxa {
namespace {

struct Shape : Component {};
struct Circle : Shape {};
struct Label : Component {};

TEST(ComponentLookup, AnswersFollowAddsAndDestroys) {
    Harness harness;
    GameObject& object = GameObject::Create("Thing");
    EXPECT_EQ(object.GetComponent<Shape>(), nullptr);
    Circle& first = object.AddComponent<Circle>();
    EXPECT_EQ(object.GetComponent<Shape>(), &first) << "a remembered miss must not hide a new component";
    EXPECT_EQ(object.GetComponent<Circle>(), &first);
    EXPECT_EQ(object.GetComponent<Label>(), nullptr);
    Shape& second = object.AddComponent<Shape>();
    EXPECT_EQ(object.GetComponent<Shape>(), &first);

    Destroy(&first);
    EXPECT_EQ(object.GetComponent<Shape>(), &second) << "a dead answer is looked up again";
    EXPECT_EQ(object.GetComponent<Circle>(), nullptr);
    harness.Step();  // the destroyed component is freed: no answer may point at it
    EXPECT_EQ(object.GetComponent<Shape>(), &second);
    EXPECT_EQ(object.GetComponent<Circle>(), nullptr);
    Label& label = object.AddComponent<Label>();
    EXPECT_EQ(object.GetComponent<Label>(), &label);
}

}  // namespace
}  // namespace nuxa
