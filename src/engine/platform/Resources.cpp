/*
 * Maps resource names to their bytes in one registry guarded by a mutex. Embedded data is
 * referenced where it lies, while text registered at run time is owned by its entry. Lookups
 * return a view of either kind, and LoadText a copy.
 */
#include "engine/platform/Resources.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/platform/Log.h"

namespace nuxa {
namespace {

struct Entry {
    std::string_view bytes;
    std::shared_ptr<std::string> owned;  // set for run-time registrations
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
};

// Function-local so the generated registrars can run before any other static is built.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Keeps only the pointer, so data must outlive the entry. An entry of the same name is replaced,
// and the result is true either way.
bool Resources::RegisterEmbedded(std::string_view name, const unsigned char* data, size_t size) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries[std::string(name)] = Entry{std::string_view(reinterpret_cast<const char*>(data), size), nullptr};
    return true;
}

void Resources::RegisterText(std::string_view name, std::string text) {
    // The string object lives on the heap and does not move with the Entry, so the view stays
    // valid even for short text stored inside the object itself.
    auto owned = std::make_shared<std::string>(std::move(text));
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.entries[std::string(name)] = Entry{std::string_view(*owned), owned};
}

void Resources::Unregister(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto it = registry.entries.find(name); it != registry.entries.end()) registry.entries.erase(it);
}

bool Resources::Has(std::string_view name) { return Bytes(name).has_value(); }

std::optional<std::string_view> Resources::Bytes(std::string_view name) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.entries.find(name);
    if (it == registry.entries.end()) return std::nullopt;
    // A view of run-time text is valid until its name is registered again or unregistered.
    return it->second.bytes;
}

// A missing name and an empty resource both give an empty string; Has tells them apart.
std::string Resources::LoadText(std::string_view name) {
    auto bytes = Bytes(name);
    if (!bytes) {
        Log::Warning("RESOURCES: no resource named " + std::string(name));
        return {};
    }
    return std::string(*bytes);
}

std::vector<std::string> Resources::Names() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : registry.entries) names.push_back(name);
    return names;
}

}  // namespace nuxa
