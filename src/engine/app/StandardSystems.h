#pragma once
// The systems every running game needs, in frame order: input (step 1), contacts (step 4),
// tweens (step 7). The UI's EventSystem adds itself with the first Canvas; rendering is the
// App's (a RenderSystem over the platform's renderer).
namespace nuxa {

class Engine;

void AddStandardSystems(Engine& engine);

}  // namespace nuxa
