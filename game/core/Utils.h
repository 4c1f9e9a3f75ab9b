#pragma once
// Vesmaro::Utils: the game's shared static helpers: the screen density and the two numbers that
// make a swipe the same on every screen (its scale and its limit), the phase and position of
// the first finger or a mouse button, rounding and the text forms of vectors and rotations used
// by run recordings, layer tests, time splitting, and colour, bounds, time-span and directory
// helpers kept for the scene. The type is a component only so that scenes may carry it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Touch.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class GameObject;
struct Ray;
}  // namespace engine

namespace game::Vesmaro {

// An axis-aligned box: a centre and half its size on each axis.
struct Bounds {
    engine::math::Vec3 center{0.0f};
    engine::math::Vec3 extents{0.0f};
    engine::math::Vec3 size() const { return extents * 2.0f; }
};

// A plane through the points p with Dot(normal, p) + distance = 0.
struct Plane {
    engine::math::Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Plane() = default;
    Plane(const engine::math::Vec3& n, const engine::math::Vec3& point);
};

// A signed count of 100-nanosecond ticks.
struct TimeSpan {
    int64_t ticks = 0;
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    static TimeSpan From(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds);
    // The parts of the span, each truncated toward zero and carrying the span's sign.
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }
    friend bool operator==(const TimeSpan&, const TimeSpan&) = default;
};

// A colour of four bytes.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

class Utils : public engine::Behaviour {
  public:
    using Vec2 = engine::math::Vec2;
    using Vec3 = engine::math::Vec3;
    using Vec4 = engine::math::Vec4;
    using Quat = engine::math::Quat;

    // Phase of the first finger or of a mouse button.
    enum class TouchState { unknown = -1, touchNone = 0, touchBegin = 1, touchMove = 2, touchEnd = 3 };

    // The reference screen: its density, height in pixels and in inches, its swipe limit and
    // frame rate; and the density whose DPI ratio is 1.
    static constexpr float iPhone6DPI = 326.0f;
    static constexpr float iPhone6ScreenHeight = 750.0f;
    static constexpr float iPhone6ScreenSize = 2.3006134f;
    static constexpr float iPhone6ScreenTouchLimit = 150.0f;
    static constexpr float iPhone6FPS = 60.0f;
    static constexpr float ipadDPI = 130.0f;

    static void RegisterType();

    // The last computed swipe limit (starts at 1000) and the listing being built by ListDirectory.
    static float& screenTouchLimit();
    static std::string& outputListDir();

    // --- screen and touch ---------------------------------------------------------------
    static bool isDPIAvailable();
    static float GetDPI();
    static float GetDPIratio();
    static float GetScreenTouchMultiplier();
    static float GetScreenTouchLimit(bool recalculate, float fps);
    static TouchState getTouchState(int mouseButton);
    static Vec2 getTouchPositionVector2(int mouseButton);
    static Vec3 getTouchPositionVector3(int mouseButton);
    static int getTouchCount();
    static bool getTouchForFingerId(int fingerId, engine::Touch& touch);
    static Vec3 vector2ToVector3(const Vec2& v);
    static Vec3 getScreenPointOnPlane(const Vec3& scrPoint, const Plane& plane, const engine::Camera& camera);
    static std::string getDeviceType();
    static bool isRetinaDevice();
    static bool isHighResDevice();
    static std::string getFileNameDeviceSuffix();
    static std::string stripFileNameDeviceSuffix(std::string fileName);
    static std::string stripFileNameMultiplierDeviceSuffix(std::string fileName);
    static std::string NO_USE_getFileNameMultiplierDeviceSuffix();

    // --- rounding and text forms --------------------------------------------------------
    // Halves go to the even neighbour, in single precision.
    static float RoundFloat(float number, int decimals);
    static Vec3 RoundVector3(const Vec3& vector, int decimals);
    // "x;y;z" and "w;x;y;z" with exactly `decimals` digits, "." as the point, whatever the culture.
    static std::string Vector3ToString(const Vec3& vector, int decimals);
    static std::string QuaternionToString(const Quat& rotation, int decimals);
    // A wrong number of parts logs and gives zero (identity); a part that is not a number throws
    // std::invalid_argument.
    static Vec3 StringToVector3(const std::string& text);
    static Quat StringToQuaternion(const std::string& text);
    static bool IsInLayerMask(const engine::GameObject& obj, int mask);
    static void GetSplitedTime(float time, int& minutes, int& seconds, int& hundreds);

    // --- colours, vectors, bounds -----------------------------------------------------
    static Vec4 lightenColor(const Vec4& col, float amount);
    static Vec4 DesaturateColor(const Vec4& col, float amount);
    static Vec4 ColorFromHSV(float h, float s, float v, float a);
    static Vec4 SetAlpha(const Vec4& color, float alpha);
    static Vec3 ClampVector3(const Vec3& vector, const Vec3& minim, const Vec3& maxim);
    static int ColorToInt(const Color32& colorRGB);
    static Color32 IntToColor(int colorINT);
    static std::string ColorToHex(const Color32& color);
    // Throws std::invalid_argument when a digit pair is not hexadecimal.
    static Color32 HexToColor(const std::string& hex);
    static Bounds Rotate90Bounds(Bounds bounds, const Vec3& toRotate);
    static float DistanceToRay(const Vec3& X0, const engine::Ray& ray);
    static void ChangeLayerRecursive(engine::GameObject* targetObject, int newLayer);
    static float roundZecimals(float number, int zecimals);
    static Vec3 roundZecimals(const Vec3& vector, int zecimals);
    static float GetBoundsDiagonal(const Bounds& bounds);
    static bool AreEqualBounds(const Bounds& boundsA, const Bounds& boundsB);
    static Bounds CopyOfBounds(const Bounds& bounds);

    // The centre of `align` with one coordinate moved against `alignTo`: just outside its low
    // face, inside against it, centred, inside against its high face, or just outside it.
    static Vec3 GetPositionAlignXLeftOut(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignXLeftIn(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignXCenter(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignXRightIn(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignXRightOut(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignYLeftOut(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignYLeftIn(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignYCenter(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignYRightIn(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignYRightOut(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignZLeftOut(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignZLeftIn(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignZCenter(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignZRightIn(const Bounds& align, const Bounds& alignTo);
    static Vec3 GetPositionAlignZRightOut(const Bounds& align, const Bounds& alignTo);

    // --- time spans and directories ---------------------------------------------------
    // "days,hours,minutes,seconds[,milliseconds]". A field that is not an integer throws
    // std::invalid_argument.
    static bool DecodeTimeSpan(const std::string& encoded, TimeSpan& timeSpan);
    static std::string EncodeTimeSpan(const TimeSpan& timeSpan);
    static bool DecodeTimeSpanList(const std::string& encoded, std::vector<TimeSpan>& timeSpanList,
                                   char separator);
    static std::string EncodeTimeSpanList(const std::vector<TimeSpan>& timeSpanList, char separator);
    static std::string ListDirectory(const std::string& path);
    static void ListDirRecursive(const std::string& path, int depth);
};

}  // namespace game::Vesmaro
