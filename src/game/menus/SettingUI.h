#pragma once
// The settings screen: master volume (ten steps shown; they reach the mixer through a slider in
// the mixer's decibels, kept in the plain preference "VolumeSound", which the scene may hide),
// the sound switch with a speaker that shows it, the control type (Slide or Touch, the same
// stored choice as the round's control button), and deleting all of the player's data after a
// confirmation. Shown over the main panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class MessageUI;
class Button;
class Toggle;
class Image;
class Slider;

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

private:
    void AfterDelete();
    bool bound = false;
};

}  // namespace nuxa
