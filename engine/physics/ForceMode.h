#pragma once
// How a force or torque added to a body acts.
namespace engine {

enum class ForceMode {
    Force,          // continuous, in newtons: changes velocity by F / m per second
    Acceleration,   // continuous, ignoring mass: changes velocity by F per second
    Impulse,        // instant, in newton-seconds: changes velocity by F / m
    VelocityChange  // instant, ignoring mass: changes velocity by F
};

}  // namespace engine
