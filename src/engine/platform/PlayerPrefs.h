#pragma once
// The key-value preference store. Each key holds one value of one type (string, int or float);
// writing another type replaces it. Persisted to <data-dir>/prefs.json once Open has been called;
// every change is written at once and atomically (temporary file, fsync, rename), so a killed
// process loses nothing already written. Without Open the store lives in memory (tests).
// Main thread only.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace nuxa {

class PlayerPrefs {
public:
    // Loads <dataDir>/prefs.json (creating the folder). A damaged file is logged, moved aside to
    // prefs.json.bad (or .bad.2, ... when older copies are there) and the store starts empty; never
    // a crash. A file that cannot be read, is not a regular file, or cannot be moved aside is left
    // untouched: the store then starts empty and writes nothing (IsReadOnly).
    static void Open(const std::filesystem::path& dataDir);
    // Forgets the file and every value (tests; a later Open loads again).
    static void Close();
    // True when this run keeps the preference file as it found it (see Open).
    static bool IsReadOnly();
    // The bytes of prefs.json as Open read them, damaged or not (empty when it was missing or
    // could not be read).
    static const std::string& TextAtOpen();
    // The same without these keys, when Open could read the file (else as it was).
    static std::string TextAtOpenWithout(const std::set<std::string, std::less<>>& keys);
    // The file as the store would write it now, without these keys.
    static std::string TextNowWithout(const std::set<std::string, std::less<>>& keys);

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);

    // A missing key (or one holding another type) gives the default.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes now (changes are already written as they happen; kept for callers that ask, and to
    // try again after a failed write).
    static void Save();
    // Whether the last write failed, so the file holds older values than the store: the file is
    // then as it was before (old progress intact) until a write succeeds. StorageFull: it failed
    // for want of room, which the player can mend.
    static bool SaveFailing();
    static bool StorageFull();
};

}  // namespace nuxa
