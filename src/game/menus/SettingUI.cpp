/*
 * Runs the settings screen: volume, sound on or off, the control scheme, the comfort options and
 * the deletion of the player's data. OnEnable reads the stored values back into the controls at
 * each showing. The volume lives in three places that must agree: the slider in decibels,
 * VolumeSound as a step from 1 to 10, and the stored preference; SetValueSound carries the
 * slider's value to the other two and to the mixer. MessageWithDrow arms a dialog whose OK handler
 * wipes the data in a fixed order and rebuilds the world.
 */
#include "game/menus/SettingUI.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Comfort.h"
#include "game/core/GameManager.h"
#include "game/core/MessageUI.h"
#include "game/core/PrivacyPolicyUI.h"
#include "game/core/Setting.h"
#include "game/core/SoundManager.h"
#include "game/menus/MainUIScript.h"
#include "game/menus/MenuParts.h"
#include "game/play/GhostBest.h"
#include "game/online/ZelmoraAPIServer.h"
#include "game/storage/MinePlayer.h"
#include "game/storage/ScurityCore.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// The copies of the last rounds (<data-dir>/rounds, for --replay) are the player's data too: they
// hold the round's taps and preferences. The ranked rounds waiting to be sent are left to be sent.
void ForgetLastRounds() {
    const std::filesystem::path data = GhostBest::DataDir();  // the run's data folder
    // Stops here so that remove_all is not handed a path built from an empty folder name.
    if (data.empty()) return;
    std::error_code ec;
    // The path of one round file serves to find the folder, which goes with everything in it. A
    // folder that is not there is no error to remove_all, so the warning means a real failure.
    std::filesystem::remove_all(App::LastRoundFile(data, "endless").parent_path(), ec);
    if (ec) Log::Warning("the copies of the last rounds could not be removed: " + ec.message());
}

const char* const kVolumeKey = MetaData::ConstVariable::FilesSetting::VolumeSound;

::nuxa::SoundManager* Sound() {
    // Null without a GameManager or its SoundManager, so callers test the result.
    return GameManager::instance ? GameManager::instance->SoundManager.Get() : nullptr;
}

bool SoundEnabled() {
    // With no GameManager the sound counts as on.
    return !GameManager::instance || GameManager::instance->SoundGame == MetaData::Sound::Enable;
}

// Both volume controls set the mixer's "Master" in decibels: step 10 is full volume and each step
// down is 4 dB quieter, so the default -20 dB is step 5.
constexpr float kDecibelsPerStep = 4;
float StepToDecibels(float step) {
    return (step - 10) * kDecibelsPerStep;
}
float DecibelsToStep(float decibels) {
    // Rounds to the nearest step and keeps it from 1 to 10: -18 dB gives -4.5, rounded to -5, so
    // step 5; -80 dB would give -10 and becomes 1.
    return std::clamp(std::round(decibels / kDecibelsPerStep) + 10, 1.0f, 10.0f);
}

// Without a backend (a direct start), the world is rebuilt from the packaged world file here.
void RebuildWorld() {
    if (ZelmoraAPIServer::instance) {
        ZelmoraAPIServer::instance->InitializeWorld();
        return;
    }
    Setting& setting = ZelmoraCore::CurrentSetting();
    try {
        // If reading throws, the assignment does not happen and the old solar system stays.
        setting.SolarSystem = ZelmoraCore().ReadSolarSystem().SolarSystem;
        ZelmoraCore().InitializeWorld();
    } catch (const WorldError& error) {
        Log::Error(std::string("MENU: cannot rebuild the world: ") + error.what());
    }
}

}  // namespace

void SettingUI::OnEnable() {
    if (!bound) {
        bound = true;
        Ref<SettingUI> self = this;
        MenuParts::OnClick(CloseButton, [self] {
            SoundManager::PlayClick();
            if (self) self->gameObject().SetActive(false);
        });
        MenuParts::OnClick(WithdrowButton, [self] {
            if (self) self->MessageWithDrow();
        });
    }
    if (soundslider) {
        const float stored =
            PlayerPrefs::HasKey(kVolumeKey) ? PlayerPrefs::GetFloat(kVolumeKey) : kDefaultVolume;
        // Set without notifying, so showing the stored volume does not count as a change by the
        // player.
        soundslider->SetValueWithoutNotify(stored);
        if (::nuxa::SoundManager* sound = Sound()) sound->VolumeSound = DecibelsToStep(soundslider->value());
    }
    SetVolume();
    ShowSound();
    ShowControl();
    ShowSection(false);
}

void SettingUI::ShowSection(bool comfort) {
    // Clicks only when the section changes, so OnEnable's ShowSection(false) is silent while the
    // comfort section is closed.
    if (comfort != (ComfortSection && ComfortSection->activeSelf())) SoundManager::PlayClick();
    MenuParts::SetShown(GeneralSection, !comfort);
    MenuParts::SetShown(ComfortSection, comfort);
    auto light = [](const Ref<Button>& tab, bool lit) {
        if (Image* face = tab ? tab->gameObject().GetComponent<Image>() : nullptr)
            face->SetSprite(lit ? "Button" : "PanelDark");
    };
    light(GeneralTab, !comfort);
    light(ComfortTab, comfort);
    if (comfort) ShowComfort();
}

void SettingUI::ChangeSpeed(bool slower) {
    SoundManager::PlayClick();
    Comfort::SetGameSpeedPercent(Comfort::StepSpeed(Comfort::GameSpeedPercent(), slower));
    ShowComfort();
}

void SettingUI::SetReducedMotion(bool on) {
    SoundManager::PlayClick();
    Comfort::SetReducedMotion(on);
}

void SettingUI::SetShapeCoding(bool on) {
    SoundManager::PlayClick();
    Comfort::SetShapeCoding(on);
}

void SettingUI::SetLargeTargets(bool on) {
    SoundManager::PlayClick();
    Comfort::SetLargeTargets(on);
}

void SettingUI::ShowComfort() {
    const int speed = Comfort::GameSpeedPercent();
    if (GameSpeedText) GameSpeedText->text = std::to_string(speed) + "%";
    if (GameSpeedNote)
        GameSpeedNote->text =
            speed < 100 ? "Slowed rounds rank on the assisted league" : "Full speed: the main league";
    // kSpeeds runs from fastest to slowest, so each button goes dead at its own end of the list.
    if (SpeedSlower) SpeedSlower->interactable = speed > Comfort::kSpeeds.back();
    if (SpeedFaster) SpeedFaster->interactable = speed < Comfort::kSpeeds.front();
    if (ReducedMotionToggle) ReducedMotionToggle->SetIsOnWithoutNotify(Comfort::ReducedMotion());
    if (ShapeCodingToggle) ShapeCodingToggle->SetIsOnWithoutNotify(Comfort::ShapeCoding());
    if (LargeTargetsToggle) LargeTargetsToggle->SetIsOnWithoutNotify(Comfort::LargeTargets());
}

void SettingUI::ShowSound() {
    if (SoundChecking) SoundChecking->SetIsOnWithoutNotify(SoundEnabled());
    if (SoundIcon) SoundIcon->SetSprite(SoundEnabled() ? "Icon/Sound" : "Icon/SoundOff");
}

void SettingUI::ChooseControl(bool slide) {
    SoundManager::PlayClick();
    GameManager::Scurity.Writing(MetaData::ConstVariable::FilesSetting::Control, slide ? "1" : "0");
    ShowControl();
}

void SettingUI::ShowControl() {
    ScurityCore& store = GameManager::Scurity;
    // Only a stored "1" means slide; a missing entry or any other text falls back to touch.
    const bool slide = store.Chicking(MetaData::ConstVariable::FilesSetting::Control, true) &&
                       store.Reading(MetaData::ConstVariable::FilesSetting::Control) == "1";
    MenuParts::SetShown(SlideInUse, slide);
    MenuParts::SetShown(TouchInUse, !slide);
}

void SettingUI::SetValueSound() {
    if (!soundslider) return;
    const float value = soundslider->value();
    if (::nuxa::SoundManager* sound = Sound()) {
        // The mixer gets the exact decibels, the step a rounded value: -18 dB plays as -18 but
        // shows as step 5.
        sound->Volume(value);
        sound->VolumeSound = DecibelsToStep(value);
    }
    PlayerPrefs::SetFloat(kVolumeKey, value);
    SetVolume();
}

void SettingUI::MessageWithDrow() {
    if (MainUIScript::instance) MainUIScript::instance->DisableAllUI();
    SoundManager::PlayClick();
    MessageUI* dialog = MessageWithDrowUI.Get();
    if (!dialog) return;
    dialog->EnableOkButton(true);
    dialog->EnableCancelButton(true);
    Ref<SettingUI> self = this;
    Ref<MessageUI> box = dialog;
    // The deletion comes first: Comfort::Apply and RebuildWorld below must run on the emptied
    // data, not on the old.
    dialog->OkClicked = [self, box] {
        GameManager::Scurity.DeleteAllData();
        GhostBest::Forget();
        ForgetLastRounds();
        Comfort::SetRunSpeed(std::nullopt);
        Comfort::Apply();  // the comfort options went with the data
        if (self) self->UpdateLeagueWithOnDeleteAccount();
        if (box) box->Hide();
        if (MainUIScript* menu = MainUIScript::instance) {
            // DisableAllUI runs before the two SetShown calls so that it cannot hide what they
            // show.
            menu->DisableAllUI();
            MenuParts::SetShown(menu->ContainerUI, true);
            MenuParts::SetShown(menu->PrivacyUI.Get(), true);
        }
        if (self) self->gameObject().SetActive(false);
        RebuildWorld();
    };
    // Cancel (and the back key) goes back to where the player asked: the settings screen.
    dialog->CancelClicked = [self, box] {
        if (box) box->Hide();
        if (MainUIScript* menu = MainUIScript::instance) {
            menu->DisableAllUI();
            MenuParts::SetShown(menu->ContainerUI, true);
        }
        if (self) self->gameObject().SetActive(true);
    };
    // Shown last, once both handlers are the ones set here.
    dialog->gameObject().SetActive(true);
}

void SettingUI::UpdateLeagueWithOnDeleteAccount() {
    // Each half is skipped when its object is missing, as in a start without a backend.
    if (GameManager::Player) {
        GameManager::Player->RestData();
        GameManager::Player->UpdateBestScore(0);
    }
    if (ZelmoraAPIServer::instance) ZelmoraAPIServer::instance->UpdateMissionEmptyData();
}

void SettingUI::Sounds() {
    SoundManager::PlayClick();
    MenuParts::SetShown(SoundPanel, true);
    if (SoundChecking) SoundChecking->SetIsOnWithoutNotify(SoundEnabled());
}

void SettingUI::SoundMute() {
    SoundManager::PlayClick();
    // Read before Mute is called: with the sound on, `disabled` is false, so the box is cleared
    // and Mute(true) follows. ShowSound then redraws the box and the icon from the GameManager's
    // state.
    const bool disabled = !SoundEnabled();
    if (SoundChecking) SoundChecking->SetIsOnWithoutNotify(disabled);
    if (::nuxa::SoundManager* sound = Sound()) sound->Mute(!disabled);
    ShowSound();
}

void SettingUI::ValumePlus() {
    SoundManager::PlayClick();
    ::nuxa::SoundManager* sound = Sound();
    if (!sound) return;
    // Stops at 10, which is 0 dB. Step 5 becomes 6, sent as (6 - 10) * 4 = -16 dB, which
    // DecibelsToStep turns back into 6.
    sound->VolumeSound = sound->VolumeSound < 10 ? sound->VolumeSound + 1 : 10;
    // The step reaches the mixer through the slider, so both controls keep showing one volume.
    if (soundslider)
        soundslider->SetValue(StepToDecibels(sound->VolumeSound));
    else
        sound->Volume(StepToDecibels(sound->VolumeSound));
    SetVolume();
}

void SettingUI::ValumeMinus() {
    SoundManager::PlayClick();
    ::nuxa::SoundManager* sound = Sound();
    if (!sound) return;
    // Stops at 1, which is -36 dB, so this button turns the sound down but not off; SoundMute is
    // the switch for that.
    sound->VolumeSound = sound->VolumeSound > 1 ? sound->VolumeSound - 1 : 1;
    if (soundslider)
        soundslider->SetValue(StepToDecibels(sound->VolumeSound));
    else
        sound->Volume(StepToDecibels(sound->VolumeSound));
    SetVolume();
}

void SettingUI::SetVolume() {
    for (const auto& mark : ValueVolumSound) {
        if (mark) mark->gameObject().SetActive(false);
    }
    const ::nuxa::SoundManager* sound = Sound();
    const float steps = sound ? sound->VolumeSound : 0;
    // Step 5 lights marks 0 to 4. Without a SoundManager `steps` is 0 and the marks cleared above
    // stay dark.
    for (size_t i = 0; i < ValueVolumSound.size() && static_cast<float>(i) < steps; ++i) {
        if (ValueVolumSound[i]) ValueVolumSound[i]->gameObject().SetActive(true);
    }
}

}  // namespace nuxa
