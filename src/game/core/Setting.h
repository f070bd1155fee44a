#pragma once
// The game-wide settings record: filled from the backend's title data at each start, plus the
// loaded world map and planet catalogue. Plain data; the start-up object owns the one the game
// reads (InitializeDataScript's SettingGame). Until data arrives every field keeps its value from
// creation: texts empty (but the Endless crash limit, "3"), flags false, time zero.
#include <chrono>
#include <string>

#include "game/core/WorldRecords.h"

namespace nuxa {

struct Setting {
    std::string VoteButton;                 // store-page address (rating button, update prompt)
    std::string VoteButtonIOS;              // the other platform's store page; nothing opens it
    std::string CurrentLevel;               // unused
    std::string MaxCrashEndlessOpps = "3";  // decimal: crashes after which Endless offers no continue
    bool IsTester = false;
    bool MiniAnalytics = false;             // the game's own usage counters are counted and sent
    WorldRecords::Planet Planets;           // the planet catalogue
    WorldRecords::SolarSystem SolarSystem;  // the world map
    std::chrono::system_clock::time_point ServerDateTime{};  // the backend's time at login
    std::chrono::system_clock::time_point AccountCreated{};  // when the signed-in account was made
};

}  // namespace nuxa
