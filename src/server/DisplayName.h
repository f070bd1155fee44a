#pragma once
// Display names: the form a name is stored in, the form under which names are unique, and the
// re-keying of stored names when that form changes. Names are text from players, so they are
// normalised (NFKC) before they are stored and compared case-folded (NFKC_Casefold): a
// fullwidth, decomposed or otherwise differently encoded spelling of a name is the same name.
// Characters that show nothing or change how the rest shows (default-ignorable code points,
// direction controls, line and paragraph separators, other controls) are refused outright.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuxa::server {

// The name without surrounding space (plain, no-break and the wide spaces).
std::string TrimDisplayName(const std::string& name);

// The name as it would be stored: trimmed and in NFKC; nothing with `why` set when the name holds
// a character that is refused (or is not UTF-8). The length is not checked here.
std::optional<std::string> NormalizeDisplayName(const std::string& name, std::string& why);

// The form under which display names are unique: trimmed, NFKC_Casefold (which also drops
// default-ignorable code points, so a stored name from before they were refused still clashes
// with its visible spelling).
std::string DisplayNameKey(const std::string& name);

// A stored name and its holder, for re-keying.
struct NamedPlayer {
    int64_t id = 0;
    std::string playFabId;
    std::string displayName;
    int64_t createdMs = 0;
};
struct NameKeyPlan {
    std::vector<std::pair<int64_t, std::string>> keys;  // player id, the key it reserves
    std::vector<std::string> report;                    // one line per name that lost its reservation
};
// Who reserves which key: among names with one key the older account (then the lower id) keeps
// it; the others keep their names, readable as before, but reserve nothing.
NameKeyPlan PlanDisplayNameKeys(std::vector<NamedPlayer> players);

// The name with every character outside printable ASCII written as \u{XXXX}, for the log.
std::string EscapedName(const std::string& name);

}  // namespace nuxa::server
