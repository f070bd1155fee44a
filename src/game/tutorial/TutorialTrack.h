#pragma once
// Turns the stop points of the first level's hand-made track into the guided mission's trigger
// points, lowest first: the star (sent right by the first gesture) is taught to turn left, then
// right, and so on; the last turn (always a right one, the only swipe that finishes) ends the
// tutorial. With an odd number of stops the highest one shows the wall hint instead, so that the
// finishing turn is a real change of side.
namespace nuxa {

class FirstMissionScript;

class TutorialTrack {
public:
    static void Place(FirstMissionScript& layout);
};

}  // namespace nuxa
