#pragma once
// The leaderboard screen: the global table, the friends table, the switch between them, a
// second switch between the main league and the assisted one (rounds below full game speed) and
// a close button. Shown alone (the main panel is hidden); the back key closes it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Button;
class Slider;
class TableOfContentUIScript;

class LeaderBoardUIScript : public Component {
public:
    Ref<Button> CloseButton;
    Ref<Slider> FriendButton;  // 1 selects the friends table, any other value the global one
    Ref<Slider> AssistedButton;  // 1 shows the assisted board, any other value the main one
    Ref<TableOfContentUIScript> TableBoard;
    Ref<GameObject> TableFriend;

    void OnEnable() override;
    void Update() override;

    void onchange(float arg0);
    void OnAssistedChange();
    void CloseUI();

private:
    bool bound = false;
};

}  // namespace nuxa
