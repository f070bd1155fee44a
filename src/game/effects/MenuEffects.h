#pragma once
// Dresses the menu scene with its animations, by the names the menu's builder gives its parts:
// a twinkling star field and a few stars with their own rhythm over the sky, a shooting star,
// the play button popping in, the missions star pulsing, and border pieces sliding along the
// settings and score panels. Parts that are not there are left alone.
namespace nuxa {

class GameObject;

class MenuEffects {
public:
    static void Build(GameObject& canvasRoot);
};

}  // namespace nuxa
