#pragma once
// The name-entry screen: the player types a display name of at least three characters and
// saves it to the backend. A shorter one is answered with a message on the main menu's dialog.
// A control of the scene closes the screen once the name is accepted.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class InputField;
class Button;
class Text;

class UserUI : public Component {
public:
    Ref<InputField> Username;
    Ref<Button> SaveButton;
    // A line above the field for what the player should know (a refused name); set by callers.
    Ref<Text> Notice;

    void OnEnable() override;

    void GetInformationResult();
    void SaveButton_Onclick();
    void SetNotice(const std::string& message);

private:
    bool bound = false;
};

}  // namespace nuxa
