#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFixture.h"

namespace nuxa::test {
namespace {

class WidgetTest : public UiTest {
protected:
    // A 600 x 64 slider centred at canvas (540, 960), so from x 240 to 840: its 80-unit handle
    // travels between x 280 and 800 (half a handle in from each end).
    Slider& MakeSlider() {
        Slider& slider = UiFactory::CreateSlider("Volume", Root());
        slider.GetComponent<RectTransform>()->Pin({0, 0}, {600, 64}, {540, 960});
        slider.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        slider.onValueChanged += [this](float v) { changes.push_back(v); };
        harness.Step();
        return slider;
    }
    std::vector<float> changes;
};

TEST_F(WidgetTest, SliderFollowsTheFingerFromThePress) {
    Slider& slider = MakeSlider();
    slider.minValue = -80;
    slider.maxValue = 0;
    slider.SetValueWithoutNotify(-20);
    EXPECT_TRUE(changes.empty());

    Tap(Px({280, 960}));  // the start of the handle's travel
    EXPECT_FLOAT_EQ(slider.value(), -80);
    input->Press(Px({540, 960}));
    input->MoveTo(Px({540 + 130, 980}));  // a quarter of the travel past the middle, a little off the bar
    input->MoveTo(Px({2000, 960}));       // far beyond the end: clamped
    input->Release(Px({2000, 960}));
    Settle();
    EXPECT_EQ(changes, (std::vector<float>{-80, -40, -20, 0}));
    // The fill reaches the value, the handle sits on it.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 1);
}

TEST_F(WidgetTest, SliderValueRules) {
    Slider& slider = MakeSlider();
    slider.maxValue = 1;
    slider.wholeNumbers = true;
    slider.SetValue(0.4f);  // rounds to 0: no change from the start
    slider.SetValue(0.6f);
    slider.SetValue(1.0f);  // already 1: nothing fires
    slider.SetValue(7);
    EXPECT_EQ(changes, (std::vector<float>{1}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);

    slider.interactable = false;
    Tap(Px({300, 960}));
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(WidgetTest, InputFieldTakesTypingWhileFocused) {
    InputField& field = UiFactory::CreateInputField("UsernameField", Root(), "Your name");
    field.GetComponent<RectTransform>()->Pin({0.5f, 0.5f}, {640, 130}, {0, 300});
    field.characterLimit = 6;
    std::vector<std::string> changed, ended;
    field.onValueChanged += [&](const std::string& t) { changed.push_back(t); };
    field.onEndEdit += [&](const std::string& t) { ended.push_back(t); };
    int otherClicks = 0;
    MakeButton("Other", {540, 500}, {300, 150}, nullptr, &otherClicks);
    harness.Step();
    const Vec2 at = field.GetComponent<RectTransform>()->ScreenRect().center();

    input->Text("ignored");  // not focused yet
    Settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(field.placeholder->enabled());

    EXPECT_FALSE(Input::IsTextFocused());
    Tap(at);
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(Input::IsTextFocused());  // keys type now: the platform makes no taps of them
    EXPECT_EQ(Events().selected(), &field.gameObject());
    input->Text("Növa\t");  // a tab is not taken; ö is one character
    Settle();
    input->Text("Starry");  // cut at six characters
    Settle();
    EXPECT_EQ(field.text(), "NövaSt");
    EXPECT_FALSE(field.placeholder->enabled());
    EXPECT_EQ(field.textComponent->text, "NövaSt");
    for (int i = 0; i < 5; ++i) input->Key(KeyCode::Backspace);
    Settle();
    EXPECT_EQ(field.text(), "N");  // the two bytes of ö went together
    EXPECT_TRUE(ended.empty());

    input->Key(KeyCode::Return);
    Settle();
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(Input::IsTextFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"N"}));
    EXPECT_EQ(changed, (std::vector<std::string>{"Növa", "NövaSt", "NövaS", "Növa", "Növ", "Nö", "N"}));

    // Focus again, then a press elsewhere ends the edit; the other button still gets its click.
    Tap(at);
    ASSERT_TRUE(field.isFocused());
    Tap(Px({540, 500}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(otherClicks, 1);

    // Hiding a focused field ends the edit too.
    Tap(at);
    field.gameObject().SetActive(false);
    harness.Step();
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(Events().selected(), nullptr);
}

TEST_F(WidgetTest, InputFieldCaretBlinksOnUnscaledTime) {
    InputField& field = UiFactory::CreateInputField("Field", Root(), "");
    field.GetComponent<RectTransform>()->Pin({0.5f, 0.5f}, {640, 130});
    harness.Step();
    Tap(field.GetComponent<RectTransform>()->ScreenRect().center());
    ASSERT_TRUE(field.isFocused());
    Time::timeScale = 0;  // a paused game still shows a live caret
    int shown = 0;
    bool last = field.CaretVisible();
    int flips = 0;
    for (int i = 0; i < 120; ++i) {
        harness.Step();
        const bool now = field.textComponent->caret;
        shown += now ? 1 : 0;
        if (now != last) ++flips;
        last = now;
    }
    Time::timeScale = 1;
    // 0.85 blinks a second over two seconds: on about half the time, three or four flips.
    EXPECT_GT(shown, 120 * 0.4);
    EXPECT_LT(shown, 120 * 0.7);
    EXPECT_GE(flips, 3);
    EXPECT_LE(flips, 4);
}

TEST_F(WidgetTest, ToggleFlipsAndGroupsKeepOneOn) {
    GameObject& row = UiFactory::Element("Row", Root()).gameObject();
    row.GetComponent<RectTransform>()->Stretch();
    ToggleGroup& group = row.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Toggle& t = UiFactory::CreateToggle("T" + std::to_string(i), &row, "");
        t.GetComponent<RectTransform>()->Pin({0, 0}, {180, 100}, {200.0f + 300 * i, 960});
        t.onValueChanged += [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); };
        toggles.push_back(&t);
    }
    harness.Step();
    Tap(toggles[0]->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(toggles[0]->GetComponent<Image>()->spriteName(), "ToggleOn");

    for (Toggle* t : toggles) t->SetGroup(&group);
    Tap(toggles[2]->GetComponent<RectTransform>()->ScreenRect().center());
    Tap(toggles[2]->GetComponent<RectTransform>()->ScreenRect().center());  // cannot switch the last one off
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(toggles[0]->GetComponent<Image>()->spriteName(), "ToggleOff");

    group.allowSwitchOff = true;
    Tap(toggles[2]->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_FALSE(group.AnyTogglesOn());
}

}  // namespace
}  // namespace nuxa::test
