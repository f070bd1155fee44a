#pragma once
// The game manager: what lives for the whole run and what the scenes pass to one another.
//
// So far this holds only the process-wide statics and types that saved data and progression
// need. The component part (instance, sound, game mode, picked level, counters, loading panel,
// first-play flags) comes later and extends this same class.
#include <functional>
#include <memory>

#include "game/core/MetaData.h"

namespace nuxa {

class ScurityCore;
class MinePlayer;

class GameManager {
public:
    // An action with no arguments and no result (the message dialog's OK and Cancel).
    using Callback = std::function<void()>;

    // Stored form of every protected-store value. Fixed for every release: values are not
    // converted when it changes, so a different form could not read back what players saved.
    static constexpr MetaData::ScurityType TypeScurity = MetaData::ScurityType::DES;

    // The protected store; exists before any game manager does.
    static ScurityCore Scurity;
    // The signed-in player's record: absent until the account data is read after login, then
    // replaced by a fresh record on every read.
    static std::unique_ptr<MinePlayer> Player;
};

}  // namespace nuxa
