#pragma once
// One leaderboard table: rows made from a template under a scrolling container, numbered from 1
// among the shown entries, the player's own row highlighted, and a pinned row with the player's
// own place that shows while their row in the list is not visible above it. Filled once per
// life of the menu scene, on the first showing that finds data, and again on each switch
// between the main and the assisted board.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace nuxa {

struct Sprite;
namespace playfab {
struct PlayerLeaderboardEntry;
}
class ItemLeaderScript;
class RectTransform;

class TableOfContentUIScript : public Component {
public:
    enum class Leader : int32_t { Friend = 0, Gloabl = 1 };

    Leader _Leader = Leader::Gloabl;
    Prefab _ItemLeader;  // makes one row (an object with an ItemLeaderScript)
    Ref<ItemLeaderScript> CurrantPlayer;
    Ref<ItemLeaderScript> MyPlayer;
    Ref<RectTransform> Conatiner;
    std::shared_ptr<::nuxa::Sprite> Sprite;  // background of the player's own row
    // Shown while the table has no rows (optional).
    Ref<GameObject> EmptyNote;

    // Which board the table shows: the main league (the default) or the assisted one.
    bool Assisted() const { return assisted; }
    void SetAssisted(bool value);

    void OnEnable() override;
    void Update() override;

    void GloablLeader();
    void FullFriendLeader(const std::vector<playfab::PlayerLeaderboardEntry>& list);
    void ActivateCurrantPlayer();
    // Rows under Conatiner, in display order.
    std::vector<ItemLeaderScript*> Rows() const;

private:
    bool assisted = false;
    bool pinnedFilled = false;
    int filledVersion = -1;  // the leaderboard answers the rows were made from
    void Refill();
    const std::vector<playfab::PlayerLeaderboardEntry>& TopPlayers() const;
    const std::vector<playfab::PlayerLeaderboardEntry>& AroundPlayer() const;
    // Rows() without building the list, for the check made every frame.
    bool HasRows() const;
    void Fill(const std::vector<playfab::PlayerLeaderboardEntry>& list);
};

}  // namespace nuxa
