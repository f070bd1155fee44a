/*
 * Applies the player's chosen speed to the engine when enabled; disabling alone keeps it, and
 * destruction restores 1 if an engine still exists.
 */
#include "game/core/RoundPace.h"

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "game/core/Comfort.h"

namespace nuxa {

void RoundPace::OnEnable() {
    const double speed = Comfort::GameSpeed();
    Engine::Current().SetPace(speed);
    if (speed < 1)
        App::Summary().game_speed = speed;
    else
        App::Summary().game_speed.reset();
}

void RoundPace::OnDestroy() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->SetPace(1);
}

}  // namespace nuxa
