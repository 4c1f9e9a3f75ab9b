/*
 * Keeps the one store in a function-local static, built on first use, which the facade's calls
 * reach through Current().
 */
#include "engine/storage/Preferences.h"

#include <memory>

#include "engine/storage/StorageError.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
}  // namespace

void Preferences::Open(const std::string& path) {
    // The old connection closes before the new one opens, even for the same path.
    Current().reset();
    Current() = std::make_unique<PreferenceStore>(path);
}

void Preferences::Close() {
    Current().reset();
}

bool Preferences::IsOpen() {
    return Current() != nullptr;
}

PreferenceStore& Preferences::Store() {
    if (!Current()) throw StorageError("the preference store is not open");
    return *Current();
}

}  // namespace engine
