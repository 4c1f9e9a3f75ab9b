#pragma once
// CameraHorizontalFollowMode: how the orbit camera's yaw follows the ball: along its heading,
// along a camera zone's fixed direction, or along its heading with a raised minimum turn rate.
namespace game {

enum class CameraHorizontalFollowMode { normal = 0, fix = 1, slow = 2 };

}  // namespace game
