#pragma once
// Interface pieces: panels, buttons and controls. Panels, buttons, slider parts and the input
// field are drawn for nine-slice stretching (their borders are set in the ArtImage); the round
// button, the slider handle and the toggles are only scaled.
#include <string_view>

#include "engine/render/art/ArtImage.h"

namespace nuxa::art {

enum class PanelStyle { Light, Dark };
enum class ButtonStyle { Blue, Green, Red };

ArtImage DrawPanel(PanelStyle style);    // 128 x 128
ArtImage DrawButton(ButtonStyle style);  // 192 x 96, face 180 x 76 with a lip below
ArtImage DrawRoundButton();              // 128 x 128
ArtImage DrawSliderTrack();              // 96 x 40
ArtImage DrawSliderFill();               // 96 x 40, sits inside the track
ArtImage DrawSliderHandle();             // 72 x 72
ArtImage DrawToggle(bool on);            // 128 x 72
ArtImage DrawInputField();               // 128 x 80

}  // namespace nuxa::art
