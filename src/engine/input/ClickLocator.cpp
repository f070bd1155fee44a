/*
 * Keeps one process-wide locator function in a function-local static: Set replaces whatever was
 * installed, and Find yields nothing while the slot is empty.
 */
#include "engine/input/ClickLocator.h"

namespace nuxa {
namespace {

ClickLocator::Locate& Current() {
    static ClickLocator::Locate locate;
    return locate;
}

}  // namespace

void ClickLocator::Set(Locate locate) {
    Current() = std::move(locate);
}

bool ClickLocator::IsSet() {
    return static_cast<bool>(Current());
}

std::optional<Vec2> ClickLocator::Find(std::string_view nameOrPath) {
    if (!Current()) return std::nullopt;
    return Current()(nameOrPath);
}

}  // namespace nuxa
