#pragma once
// The privacy-policy consent panel: a link to the policy and an accept button. In "Entry"
// accepting stores the consent and starts the start-up sequence; in "Main" (the main menu's
// copy) it only returns to the name-entry screen. There is no decline.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Button;

class PrivacyPolicyUI : public Component {
public:
    Ref<Button> Link;
    Ref<Button> PrivacyBtn;
    std::string URL;  // the privacy-policy address

    void Start() override;
    void Accept();
};

}  // namespace nuxa
