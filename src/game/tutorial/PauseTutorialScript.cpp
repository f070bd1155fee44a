/*
 * Turns the star's contact with a trigger into a stop of the round. The star gives the round, the
 * round gets the stop flag and the step it waits for, and the tutorial singletons are told which
 * side to show. Contacts by objects not tagged Player are ignored.
 */
#include "game/tutorial/PauseTutorialScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "game/play/DrowLine.h"
#include "game/play/IngameManagers.h"
#include "game/play/RoundHud.h"
#include "game/tutorial/TutorialInGameScript.h"
#include "game/tutorial/TutorialSliderScript.h"
#include "game/tutorial/TutorialTouchScirpt.h"

namespace nuxa {

void PauseTutorialScript::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player")) return;
    // The star that reached the point knows its round.
    DrowLine* star = other.GetComponent<DrowLine>();
    // Returns before `once` is touched, so the hint repeats on each pass.
    if (TriggerAniimationWalls) {
        if (star) star->ShowWallTutorial();
        return;
    }
    IngameManagers* round = star ? star->Round.Get() : nullptr;
    if (!once && round) {
        if (TutorialSliderScript::instance) TutorialSliderScript::instance->IsRight = isRight;
        if (TutorialTouchScirpt::instance) TutorialTouchScirpt::instance->ShowSide(star->isRight);
        if (round->Hud->TutorialUI) round->Hud->TutorialUI->SetActive(true);
        round->IsStopMove = true;
        using Tutorial = MetaData::Tutorial;
        if (round->Control == MetaData::ControlType::Slide) {
            round->TutorialEnum = Enum;
        } else {
            // Outside Slide control each step but Complete is stored as None.
            round->TutorialEnum = Enum == Tutorial::Complete ? Tutorial::Complete : Tutorial::None;
        }
        Log::Info("TUTORIAL: the star waits at " + gameObject().name + " (" +
                  MetaData::Name(round->TutorialEnum) + ")");
    }
    once = true;
}

}  // namespace nuxa
