#pragma once
// The settings screen: master volume (a slider in the mixer's decibels, kept in the plain
// preference "VolumeSound", and ten steps), the sound switch, and deleting all of the player's
// data after a confirmation. Shown over the main panel.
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

private:
    void AfterDelete();
    bool bound = false;
};

}  // namespace nuxa
