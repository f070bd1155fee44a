/*
 * Keeps the player's numbers in memory and in the protected store together. Each update stores the
 * value as decimal text, then sets the field; a best score also goes on to the league. The getters
 * go the other way, testing for the key before they parse.
 */
#include "game/storage/MinePlayer.h"

#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/MetaData.h"
#include "game/core/StoredNumber.h"
#include "game/storage/ScurityCore.h"

namespace nuxa {
namespace {

using Keys = MetaData::ConstVariable::PlayFabPlayer;

void Store(const char* key, int value) {
    GameManager::Scurity.Writing(key, std::to_string(value));
}

}  // namespace

// Defined with its type, which the game manager's floor cannot see.
std::unique_ptr<MinePlayer> GameManager::Player;

// Doesn't compare with the held best: a lower Value replaces it.
void MinePlayer::UpdateBestScoreWithoutLeague(int Value) {
    Store(Keys::BestScore, Value);
    BestScore = Value;
}

void MinePlayer::UpdateBestScore(int Value) {
    UpdateBestScoreWithoutLeague(Value);
    UpdateLeaderBoard(Value);
}

void MinePlayer::UpdateLeaderBoard(int Value) {
    // Posted by the backend client; without one the value is only kept on the device.
    Services().backend->UpdateLeague(std::to_string(Value));
    Store(Keys::LegaResult, Value);
    LegaResult = Value;
}

void MinePlayer::UpdateCurrentScore(int Value) {
    Store(Keys::CurrentScore, Value);
    CurrentScore = Value;
}

void MinePlayer::GetCurrentScore() {
    // The two-argument call only tests for the key. The one-argument form would store "1" for a
    // missing key, which would then read back as a score.
    if (!GameManager::Scurity.Chicking(Keys::CurrentScore, true)) {
        UpdateCurrentScore(0);
        return;
    }
    CurrentScore = ParseWholeNumber(GameManager::Scurity.Reading(Keys::CurrentScore));
}

// With nothing stored, BestScore keeps its value and no zero is written.
void MinePlayer::GetBestScore() {
    if (GameManager::Scurity.Chicking(Keys::BestScore, true)) {
        BestScore = ParseWholeNumber(GameManager::Scurity.Reading(Keys::BestScore));
    }
}

void MinePlayer::RestData() {
    OneSign.clear();
    NamePlayer.clear();
    Contry.clear();
    Grops.clear();
    BestScore = 0;
    CurrentScore = 0;
    LegaResult = 0;
    Point = 0;
}

}  // namespace nuxa
