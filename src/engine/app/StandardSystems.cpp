/*
 * Adds a system only when GetSystem finds none, so a repeated call adds no second copy; the order
 * here sets the calling order.
 */
#include "engine/app/StandardSystems.h"

#include "engine/app/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenManager.h"

namespace nuxa {

void AddStandardSystems(Engine& engine) {
    if (!engine.GetSystem<InputSystem>()) engine.AddSystem<InputSystem>();
    if (!engine.GetSystem<Physics2D>()) engine.AddSystem<Physics2D>();
    if (!engine.GetSystem<TweenManager>()) engine.AddSystem<TweenManager>();
}

}  // namespace nuxa
