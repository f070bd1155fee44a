#pragma once
// The start-up sequence of the "Entry" scene: asks once for privacy-policy consent, signs in to
// the backend, fills the loading bar in steps, swaps the company logo for the game logo, and
// loads "Main" once the bar is full.
//
// Initializer() changes the state first, then acts:
//   ConnectionByServer   -> DataPlayerFromDivice  fill 0.1
//   DataPlayerFromDivice -> DataFileSaves         sign in, keep the start-up object across loads
//   DataFileSaves        -> Ready                 game logo instead of the company logo, fill 0.1
//   WorldLoaded          -> Prepare               fill 0.2
//   Prepare              -> Ready                 fill 0.1
//   Ready                -> Ready                 bar full: "Main" (once); else fill the rest
//   None, NeverComplete                           nothing
// The sign-in fills 0.2 itself when the account data has arrived (its tween then calls
// Initializer again).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/MetaData.h"

namespace nuxa {

class Text;
class Image;
class Canvas;
class PrivacyPolicyUI;
class MessageUI;
class InitializeDataScript;

class InitializerManager : public Component {
public:
    static inline InitializerManager* instance = nullptr;

    Ref<Text> ConnectionTxt;
    Ref<Image> InitializerLoading;  // the loading bar; fill 0 at start, kept within 0..1
    MetaData::InitEnum InitializeEnum = MetaData::InitEnum::ConnectionByServer;
    Ref<Image> companeylogo;
    Ref<Image> gamelogo;
    Ref<Image> LogoColor;
    Ref<Text> ConnectionStatusTxt;
    Ref<PrivacyPolicyUI> Policy;
    Ref<MessageUI> Message;
    Ref<Canvas> InitializeCanvas;
    Ref<GameObject> Container;  // the start-up screen's content; the main menu hides it
    Ref<Text> VersionTxt;
    Ref<InitializeDataScript> Data;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initializer();
    void FullAmountLoading(float f);
    void GoToSceanMain();

    bool LoadScenesRequested() const { return LoadScenesOnce; }
    float Fill() const;

private:
    bool LoadScenesOnce = false;
};

}  // namespace nuxa
