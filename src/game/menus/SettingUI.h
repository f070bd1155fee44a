#pragma once
// The settings screen: master volume (ten steps shown; they reach the mixer through a slider in
// the mixer's decibels, kept in the plain preference "VolumeSound", which the scene may hide),
// the sound switch with a speaker that shows it, the control type (Slide or Touch, the same
// stored choice as the round's control button), and deleting all of the player's data after a
// confirmation; and, on its own tab, the comfort options (game speed, reduced motion, shape
// coding, large touch targets; see Comfort). Shown over the main panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class MessageUI;
class Button;
class Toggle;
class Image;
class Slider;
class Text;

class SettingUI : public Component {
public:
    Ref<MessageUI> MessageWithDrowUI;
    Ref<Button> CloseButton;
    Ref<GameObject> SoundPanel;
    Ref<Toggle> SoundChecking;
    std::vector<Ref<Image>> ValueVolumSound;  // at least 10
    Ref<Slider> soundslider;
    Ref<Button> WithdrowButton;
    Ref<Image> SoundIcon;  // the speaker: with waves while sound is on
    // The two control cards and the mark on the one in use.
    Ref<Button> SlideChoice, TouchChoice;
    Ref<GameObject> SlideInUse, TouchInUse;
    // The two sections and their tabs; the general one shows first each time.
    Ref<Button> GeneralTab, ComfortTab;
    Ref<GameObject> GeneralSection, ComfortSection;
    Ref<Text> GameSpeedText, GameSpeedNote;
    Ref<Button> SpeedSlower, SpeedFaster;
    Ref<Toggle> ReducedMotionToggle, ShapeCodingToggle, LargeTargetsToggle;

    static constexpr float kDefaultVolume = -20;

    void OnEnable() override;

    void SetValueSound();
    void MessageWithDrow();
    void UpdateLeagueWithOnDeleteAccount();
    void Sounds();
    void SoundMute();
    void ValumePlus();
    void ValumeMinus();
    void SetVolume();
    // Stores the control type the next round starts with and marks its card.
    void ChooseControl(bool slide);
    void ShowControl();
    void ShowSound();
    void ShowSection(bool comfort);
    // One step of game speed down (slower) or up.
    void ChangeSpeed(bool slower);
    void SetReducedMotion(bool on);
    void SetShapeCoding(bool on);
    void SetLargeTargets(bool on);
    void ShowComfort();

private:
    void AfterDelete();
    bool bound = false;
};

}  // namespace nuxa
