/*
 * Ends a mission in two stages, a trigger contact and a delayed verdict. Update handles the
 * approach and clears the spawner's trap flag. The star's contact then latches reached, informs
 * the shared RoundState and starts ShowResult, which calls showFinishUI after its wait.
 */
#include "game/play/FinishLine.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/PlayTuning.h"
#include "game/play/FirstMissionScript.h"
#include "game/play/GenerateTrap.h"
#include "game/play/IngameManagers.h"
#include "game/play/PlayServices.h"
#include "game/play/RoundState.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

using PlayTuning::kFirstLevel;
using PlayTuning::kResultDelay;

}  // namespace

void FinishLine::Update() {
    IngameManagers* round = Round.Get();
    if (!round || !State || !IngameManagers::IsMission()) return;
    float height = State->MissionLenght;
    FirstMissionScript* layout = FirstMissionScript::instance;
    if (IngameManagers::LevelId() == kFirstLevel && layout && layout->FinishLine) {
        // On the first level the layout's own marker overrides the mission length, so the trigger
        // sits at the marker's height.
        height = layout->FinishLine->transform().position().y;
    }
    const Vec3 origin = round->transform().position();
    transform().SetPosition({origin.x, height, 0});
    // With the view at y 110 and the line at 120, 120 <= 110 + 10 holds: GeneraterTrap then places
    // no more traps, while InitTrap still adds score.
    if (height <= origin.y + PlayTuning::kSpawnAbove && GenerateTrap::instance)
        GenerateTrap::instance->IsTrapGenerated = false;
}

void FinishLine::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player") || !Round || !State) return;
    // The star is hidden on the first contact; a second could only come from a shown-again star.
    if (reached) return;
    reached = true;
    State->ReachFinishLine();
    other.gameObject().SetActive(false);
    if (Animation) Animation->SetEnabled(true);
    StartCoroutine(ShowResult());
}

Routine FinishLine::ShowResult() {
    co_await WaitForSecondsRealtime{kResultDelay};
    showFinishUI();
    // Time is frozen only once the verdict is up, and the object running this coroutine is hidden
    // last, when no step is left.
    Time::timeScale = 0;
    gameObject().SetActive(false);
}

void FinishLine::showFinishUI() {
    if (!Round || !State) return;
    // The result screen (or the crash menu) comes up on the result; a win is recorded first.
    if (State->LogicStarCount <= 0) {
        // With no star the method ends here, before the level is reported as won.
        State->ShowResult(false);
        return;
    }
    if (GameManager::instance) {
        ZelmoraCore::Level& level = GameManager::instance->Level;
        PlayServices::Report("Level", level.LevelId);
        ZelmoraCore::OpenedOnWinInGame(level, State->LogicStarCount, false);
    }
    State->ShowResult(true);
}

}  // namespace nuxa
