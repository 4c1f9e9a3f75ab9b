#pragma once
// The settings of a hinge's limits, motor and spring. Angles in degrees.

namespace engine {

struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
};

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;           // the most torque it may use, newton-metres
    bool freeSpin = false;        // it only drives, never brakes
};

struct JointSpring {
    float spring = 0.0f;          // torque per radian away from the target
    float damper = 0.0f;          // torque per radian per second of relative spin
    float targetPosition = 0.0f;  // degrees
};

}  // namespace engine
