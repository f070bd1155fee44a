/*
 * Turns leaderboard answers into row objects and keeps them in step with the board on show.
 * GloablLeader reads the top list and the player's own entry, Fill makes the rows, and Refill
 * drops the old ones first when the board or the answers' version changes. Update checks that
 * version, then decides whether the pinned row and the empty note show. Friend tables skip the
 * version check and take their list through FullFriendLeader.
 */
#include "game/menus/TableOfContentUIScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/menus/ItemLeaderScript.h"
#include "game/online/ZelmoraAPILeaderBored.h"
#include "game/storage/MinePlayer.h"
#include "services/playfab/PlayFabModels.h"

namespace nuxa {
namespace {

using playfab::PlayerLeaderboardEntry;

// TopPlayers and AroundPlayer return references, so the empty answer needs an object that outlives
// the call.
const std::vector<PlayerLeaderboardEntry> kNoEntries;

const std::string& OwnName() {
    static const std::string none;
    return GameManager::Player ? GameManager::Player->NamePlayer : none;
}

void Write(ItemLeaderScript& row, const std::string& rank, const PlayerLeaderboardEntry& entry) {
    row.gameObject().name = entry.DisplayName;
    if (row.PlayerNameTxt) row.PlayerNameTxt->text = entry.DisplayName;
    if (row.ValueTxt) row.ValueTxt->text = std::to_string(entry.StatValue);
    if (row.IdTxt) row.IdTxt->text = rank;
}

}  // namespace

const std::vector<PlayerLeaderboardEntry>& TableOfContentUIScript::TopPlayers() const {
    const auto* league = ZelmoraAPILeaderBored::instance;
    if (!league) return kNoEntries;
    return assisted ? league->AssistedPlayer.Leaderboard : league->Player.Leaderboard;
}

const std::vector<PlayerLeaderboardEntry>& TableOfContentUIScript::AroundPlayer() const {
    const auto* league = ZelmoraAPILeaderBored::instance;
    if (!league) return kNoEntries;
    return assisted ? league->AssistedAround.Leaderboard : league->Around.Leaderboard;
}

void TableOfContentUIScript::SetAssisted(bool value) {
    if (value == assisted) return;
    assisted = value;
    Refill();
}

// Fill appends, so a table that still has rows is left alone; filling it again would list
// everybody twice.
void TableOfContentUIScript::OnEnable() {
    if (!HasRows() && _Leader != Leader::Friend) GloablLeader();
}

void TableOfContentUIScript::Update() {
    // The assisted board is fetched when the player switches to it, so its answers arrive
    // while it is shown, even into an empty table.
    if (_Leader != Leader::Friend && ZelmoraAPILeaderBored::instance && (HasRows() || assisted) &&
        ZelmoraAPILeaderBored::instance->Version != filledVersion)
        Refill();
    ActivateCurrantPlayer();
    if (EmptyNote) EmptyNote->SetActive(!HasRows());
}

bool TableOfContentUIScript::HasRows() const {
    if (!Conatiner) return false;
    for (Transform* child : Conatiner->transform().Children()) {
        if (child->gameObject().activeSelf() && child->gameObject().GetComponent<ItemLeaderScript>())
            return true;
    }
    return false;
}

std::vector<ItemLeaderScript*> TableOfContentUIScript::Rows() const {
    std::vector<ItemLeaderScript*> rows;
    if (!Conatiner) return rows;
    for (Transform* child : Conatiner->transform().Children()) {
        if (!child->gameObject().activeSelf()) continue;  // a row on its way out
        if (auto* row = child->gameObject().GetComponent<ItemLeaderScript>()) rows.push_back(row);
    }
    return rows;
}

// Deactivating comes before the rebuild because Rows and HasRows skip inactive objects, so the old
// rows stop counting although they exist until the frame ends. MyPlayer and pinnedFilled belong to
// the old answers, and the new board may not hold the player.
void TableOfContentUIScript::Refill() {
    for (ItemLeaderScript* row : Rows()) {
        row->gameObject().SetActive(false);  // gone from the layout now, freed at the frame's end
        Destroy(&row->gameObject());
    }
    MyPlayer.Reset();
    pinnedFilled = false;
    GloablLeader();
}

void TableOfContentUIScript::GloablLeader() {
    const auto& top = TopPlayers();
    // Recorded before the empty check: otherwise an empty assisted board would look outdated and
    // refill on each frame.
    if (ZelmoraAPILeaderBored::instance) filledVersion = ZelmoraAPILeaderBored::instance->Version;
    if (top.empty()) return;
    Fill(top);
    const auto& around = AroundPlayer();
    if (around.empty() || !CurrantPlayer) return;
    const PlayerLeaderboardEntry& own = around.front();
    if (own.DisplayName == OwnName() && CurrantPlayer->BG) CurrantPlayer->BG->sprite = Sprite;
    // The backend counts places from 0; the rows above count from 1, and so does the player.
    Write(*CurrantPlayer, std::to_string(own.Position + 1), own);
    pinnedFilled = true;
}

void TableOfContentUIScript::FullFriendLeader(const std::vector<PlayerLeaderboardEntry>& list) {
    Fill(list);
}

// Unnamed entries take no number: for the names A, blank, B the rows read 1 and 2. The pinned row
// uses the backend's Position instead, so B at Position 2 would show 3 there.
void TableOfContentUIScript::Fill(const std::vector<PlayerLeaderboardEntry>& list) {
    if (!Conatiner || !_ItemLeader) return;
    int rank = 1;
    for (const PlayerLeaderboardEntry& entry : list) {
        if (entry.DisplayName.empty()) continue;
        GameObject& object = Instantiate(_ItemLeader, {}, {}, &Conatiner->gameObject());
        auto* row = object.GetComponent<ItemLeaderScript>();
        if (!row) continue;
        if (entry.DisplayName == OwnName()) {
            if (row->BG) row->BG->sprite = Sprite;
            MyPlayer = row;
        }
        Write(*row, std::to_string(rank), entry);
        object.transform().localScale = {1, 1, 1};
        ++rank;
    }
}

void TableOfContentUIScript::ActivateCurrantPlayer() {
    if (!CurrantPlayer) return;
    const auto& around = AroundPlayer();
    // Not before it holds the player's place: an empty pinned row says nothing.
    bool show = pinnedFilled && !around.empty() && !around.front().DisplayName.empty();
    // With the pinned row at y 100 and the player's list row at 300, the list row is higher and
    // the pinned one hides; once the list row scrolls to 50, the pinned one shows. A player
    // without a list row leaves MyPlayer null, and the pinned row stays.
    if (show && MyPlayer && CurrantPlayer->transform().position().y < MyPlayer->transform().position().y)
        show = false;
    CurrantPlayer->gameObject().SetActive(show);
}

}  // namespace nuxa
