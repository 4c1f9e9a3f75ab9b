/*
 * Gives each world axis of movement and rotation its own bit, with operators to combine and test
 * them.
 */
#pragma once
// Axes of a body that the solver may not move (world axes).
#include <cstdint>

namespace engine {

// The single bits start at 2, and the groups are their sums: FreezePosition is 2 + 4 + 8 = 14,
// FreezeRotation 112 and FreezeAll 126.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// One shared bit is enough: FreezePosition against FreezePositionY is true. Testing for None is
// false.
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(bits)) != 0;
}

}  // namespace engine
