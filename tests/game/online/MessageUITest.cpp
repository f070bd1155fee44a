// The message dialog: its two actions, the back key and the buttons shown again after each use.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/MessageUI.h"

namespace nuxa {
namespace {

// Puts the dialog together by hand on a bare canvas, without a game scene, and presses it through
// injected input, so clicks pass through the real layout and buttons.
class MessageDialog : public ::testing::Test {
protected:
    MessageDialog() {
        harness.WithStandardSystems();
        input = &harness.GetEngine().AddSystem<InputInjector>();
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        RectTransform& rect = UiFactory::Element("Dialog", &canvas.gameObject());
        rect.Stretch();
        GameObject& panel = rect.gameObject();
        dialog = &panel.AddComponent<MessageUI>();
        Button& ok = UiFactory::CreateButton("ButtonOk", &panel, "OK");
        // The two buttons sit at 70 % and 30 % of the height, so that a click meant for one does
        // not land on the other.
        RectTransform::Of(ok).Pin({0.5f, 0.7f}, {300, 150});
        Button& cancel = UiFactory::CreateButton("ButtonCancle", &panel, "CANCEL");
        RectTransform::Of(cancel).Pin({0.5f, 0.3f}, {300, 150});
        dialog->ButtonOk = &ok;
        dialog->ButtonCancle = &cancel;
        dialog->TextMessge = &UiFactory::CreateText("TextMessge", &panel, "");
        // Starts inactive like a dialog nobody has opened; Show has to bring it up.
        panel.SetActive(false);
        harness.Step();
    }

    // A use as callers make it: Ok hides the dialog; Cancel counts, and hides it too.
    void Use(bool withCancel) {
        // Both actions call Hide themselves because a click only runs the action and does not
        // close the dialog.
        dialog->Show(
            "Hello", "Ok", "Cancel",
            [this] {
                ++oks;
                dialog->Hide();
            },
            [this] {
                ++cancels;
                dialog->Hide();
            },
            withCancel);
        harness.Step();
    }

    Harness harness;
    InputInjector* input = nullptr;
    MessageUI* dialog = nullptr;
    int oks = 0, cancels = 0;
};

TEST_F(MessageDialog, OkAndCancelRunTheirActions) {
    Use(true);
    ASSERT_TRUE(input->Click("ButtonOk"));
    harness.StepFrames(3);
    EXPECT_EQ(oks, 1);
    EXPECT_FALSE(dialog->IsShown());
    // The first use hid the dialog, so it must be shown again before Cancel can be pressed. That
    // oks is still 1 afterwards shows Cancel did not run the other action.
    Use(true);
    ASSERT_TRUE(input->Click("ButtonCancle"));
    harness.StepFrames(3);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 1);
}

// Without a Cancel button its action is still kept, and the back key runs it. After that both
// buttons are active again, so a later use does not inherit the hidden one.
TEST_F(MessageDialog, TheBackKeyCancelsAnOkOnlyDialogAndTheNextUseShowsBothButtons) {
    Use(false);
    EXPECT_FALSE(dialog->ButtonCancle->gameObject().activeSelf());
    input->Back();
    harness.StepFrames(3);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(dialog->ButtonCancle->gameObject().activeSelf());
    EXPECT_TRUE(dialog->ButtonOk->gameObject().activeSelf());

    // While hidden the back key does nothing.
    input->Back();
    harness.StepFrames(3);
    EXPECT_EQ(cancels, 1);
}

// Empty functions must be tolerated: the click goes through, nothing is called, and with no action
// to call Hide the dialog stays up.
TEST_F(MessageDialog, AnEmptyOkActionOnlyClicksAndTheDialogStaysOpen) {
    dialog->Show("Hello", "Ok", "Cancel", {}, {});
    harness.Step();
    ASSERT_TRUE(input->Click("ButtonOk"));
    harness.StepFrames(3);
    EXPECT_TRUE(dialog->IsShown());
    // A later caller's actions replace the earlier ones; until then they are kept.
    dialog->OkClicked = [this] { ++oks; };
    ASSERT_TRUE(input->Click("ButtonOk"));
    harness.StepFrames(3);
    EXPECT_EQ(oks, 1);
}

}  // namespace
}  // namespace nuxa
