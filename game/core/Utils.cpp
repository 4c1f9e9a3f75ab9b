/*
 * Holds stateless helpers for touch input, screen density, rounding, text conversion, colours,
 * bounds and time spans, plus a directory lister. Most work on their arguments alone or read the
 * current input and screen. The touch limit and the directory listing live in shared static state
 * that a runtime reset restores. Encoders and decoders come in pairs that must agree on field
 * order and separators. Decoders report a wrong field count through their result, but a field that
 * is not a number throws.
 */
#include "game/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/device/Culture.h"
#include "engine/device/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "game/core/StaticState.h"

namespace game::Vesmaro {

namespace {

using engine::Input;
using engine::math::Vec3;

struct UtilsState {
    // GetScreenTouchLimit returns this until it is first asked to recalculate.
    float screenTouchLimit = 1000.0f;
    std::string outputListDir;
};

UtilsState& S() {
    return StaticState<UtilsState>();
}

// Empty fields are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part.
// Callers rely on this when they count parts to check the format.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Throws where the parser returns nothing, so the text decoders can use the result directly; their
// callers must be ready for the exception.
float ParseNumber(const std::string& text) {
    auto v = engine::device::ParseFloat(text);
    if (!v) throw std::invalid_argument("not a number: '" + text + "'");
    return *v;
}

int ParseInteger(const std::string& text) {
    auto v = engine::device::ParseInt(text);
    if (!v) throw std::invalid_argument("not an integer: '" + text + "'");
    return *v;
}

// number × scale to the nearest whole number, halves to the even neighbour, then / scale; all
// in single precision.
float RoundScaled(float number, float scale) {
    // With number 0.25 and scale 10, x is 2.5 and whole is 2, which is even, so the result is 0.2.
    // An x of 3.5 has the odd whole 3 and goes up to 4.
    const float x = scale * number;
    const float whole = std::trunc(x);
    const float fraction = x - whole;
    float result;
    if (x >= 0.0f) {
        if (fraction != 0.5f)
            result = std::floor(x + 0.5f);
        else
            result = std::fmod(whole, 2.0f) == 0.0f ? whole : whole + 1.0f;
    } else {
        // Mirrors the positive branch, because trunc moves toward zero: -3.5 has whole -3, which
        // is odd, so it becomes -4.
        if (fraction != -0.5f)
            result = std::ceil(x - 0.5f);
        else
            result = std::fmod(whole, 2.0f) == 0.0f ? whole : whole - 1.0f;
    }
    return result / scale;
}

// Rounds with RoundFloat first, so ties follow its half-to-even rule before the digits are
// written.
std::string NumberText(float number, int decimals) {
    return engine::device::FormatFixed(Utils::RoundFloat(number, decimals), decimals);
}

// The search resumes at the place of the removal, so a match formed by the joined text is caught
// if it starts there or later. `what` must not be empty, or the loop would not end.
void RemoveAll(std::string& text, std::string_view what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length is tested before the characters are read, so a short string throws instead of
// indexing past its end. "1F" gives 1 * 16 + 15 = 31.
uint8_t HexPair(const std::string& hex, size_t at) {
    if (at + 1 >= hex.size() || HexDigit(hex[at]) < 0 || HexDigit(hex[at + 1]) < 0)
        throw std::invalid_argument("not a hexadecimal colour: '" + hex + "'");
    return static_cast<uint8_t>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1]));
}

enum class Side { LeftOut, LeftIn, Center, RightIn, RightOut };

// Moves `align` along one axis and keeps its other two coordinates. With a target centre of 10 and
// extent 3 and an own extent of 1, lo is 7 and hi is 13: LeftOut gives 6, LeftIn 8, Center 10,
// RightIn 12 and RightOut 14.
Vec3 Align(const Bounds& align, const Bounds& alignTo, int axis, Side side) {
    Vec3 p = align.center;
    const float lo = alignTo.center[axis] - alignTo.extents[axis];
    const float hi = alignTo.center[axis] + alignTo.extents[axis];
    const float e = align.extents[axis];
    switch (side) {
        case Side::LeftOut:
            p[axis] = lo - e;
            break;
        case Side::LeftIn:
            p[axis] = lo + e;
            break;
        case Side::Center:
            p[axis] = alignTo.center[axis];
            break;
        case Side::RightIn:
            p[axis] = hi - e;
            break;
        case Side::RightOut:
            p[axis] = hi + e;
            break;
    }
    return p;
}

std::string MegabyteText(float megabytes) {
    return engine::device::FormatFixed(megabytes, 4, engine::device::Culture::Current());
}

}  // namespace

// Points p of the plane satisfy Dot(normal, p) + distance = 0. The distance is computed from the
// normalized normal, so `normal` must be declared before `distance` in the class. A normal of (0,
// 2, 0) through (0, 3, 0) gives (0, 1, 0) and -3.
Plane::Plane(const engine::math::Vec3& n, const engine::math::Vec3& point)
    : normal(engine::math::Normalize(n)), distance(-engine::math::Dot(normal, point)) {}

// Fields may exceed their usual range and carry over: 25 hours count as one day and one hour. One
// minute and 30 seconds make 90000 milliseconds before the conversion to ticks.
TimeSpan TimeSpan::From(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
    return TimeSpan{((((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds) *
                    kTicksPerMillisecond};
}

void Utils::RegisterType() {
    engine::Registry::Register<Utils>("Utils");
    engine::Registry::Enum<TouchState>("TouchState", {{"unknown", TouchState::unknown},
                                                      {"touchNone", TouchState::touchNone},
                                                      {"touchBegin", TouchState::touchBegin},
                                                      {"touchMove", TouchState::touchMove},
                                                      {"touchEnd", TouchState::touchEnd}});
}

float& Utils::screenTouchLimit() {
    return S().screenTouchLimit;
}
std::string& Utils::outputListDir() {
    return S().outputListDir;
}

// ---- screen and touch -----------------------------------------------------------------

bool Utils::isDPIAvailable() {
    // Both ends are excluded here, while GetDPI and GetDPIratio accept exactly 100 and 1500.
    const float dpi = engine::Screen::dpi();
    return dpi > 100.0f && dpi < 1500.0f;
}

float Utils::GetDPI() {
    const float dpi = engine::Screen::dpi();
    // A density outside the range is treated as not reported, and a fixed value takes its place.
    return (dpi > 1500.0f || dpi < 100.0f) ? 160.0f : dpi;
}

float Utils::GetDPIratio() {
    const float dpi = engine::Screen::dpi();
    return (dpi > 1500.0f || dpi < 100.0f) ? 1.2307693f : dpi / ipadDPI;
}

float Utils::GetScreenTouchMultiplier() {
    // Compares densities when the screen reports a usable one, else heights in pixels.
    if (isDPIAvailable()) return iPhone6DPI / engine::Screen::dpi();
    return iPhone6ScreenHeight / static_cast<float>(engine::Screen::height());
}

float Utils::GetScreenTouchLimit(bool recalculate, float fps) {
    if (recalculate) {
        if (isDPIAvailable()) {
            // Physical screen height in inches. A screen of the reference size at the reference
            // frame rate gets the reference limit. Twice that height divides it by 1.66, and twice
            // the frame rate halves it, since each frame then covers half the time. `fps` must not
            // be zero.
            const float inches = static_cast<float>(engine::Screen::height()) / engine::Screen::dpi();
            S().screenTouchLimit = iPhone6FPS / fps * iPhone6ScreenTouchLimit /
                                   (1.0f + 0.66f * (inches / iPhone6ScreenSize - 1.0f));
        } else {
            S().screenTouchLimit = 1000.0f;
        }
    }
    // The floor of 75 applies to the returned value only; the stored limit keeps what was
    // computed.
    return S().screenTouchLimit < 75.0f ? 75.0f : S().screenTouchLimit;
}

// Fingers take precedence over the mouse, and only the first finger is looked at, so `mouseButton`
// matters only when nothing touches the screen.
Utils::TouchState Utils::getTouchState(int mouseButton) {
    if (Input::touchCount() > 0) {
        switch (Input::GetTouch(0).phase) {
            case engine::TouchPhase::Began:
                return TouchState::touchBegin;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                return TouchState::touchEnd;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                return TouchState::touchMove;
        }
    }
    // Press and release are tested before the held state, so a press that also counts as held is
    // still reported as a begin.
    if (Input::GetMouseButtonDown(mouseButton)) return TouchState::touchBegin;
    if (Input::GetMouseButtonUp(mouseButton)) return TouchState::touchEnd;
    if (Input::GetMouseButton(mouseButton)) return TouchState::touchMove;
    return TouchState::touchNone;
}

Utils::Vec2 Utils::getTouchPositionVector2(int mouseButton) {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    // The release frame is included so that an ending press still has a position. With no touch
    // and no button the result is (0, 0), which a caller cannot tell from a real touch in that
    // corner; check getTouchState first.
    if (Input::GetMouseButton(mouseButton) || Input::GetMouseButtonDown(mouseButton) ||
        Input::GetMouseButtonUp(mouseButton)) {
        const Vec3 m = Input::mousePosition();
        return {m.x, m.y};
    }
    return {0.0f, 0.0f};
}

Utils::Vec3 Utils::getTouchPositionVector3(int mouseButton) {
    if (Input::touchCount() > 0) return vector2ToVector3(Input::GetTouch(0).position);
    if (Input::GetMouseButton(mouseButton) || Input::GetMouseButtonDown(mouseButton) ||
        Input::GetMouseButtonUp(mouseButton))
        return Input::mousePosition();
    return {0.0f, 0.0f, 0.0f};
}

int Utils::getTouchCount() {
    const int n = Input::touchCount();
    // A held left button counts as one finger when there are none, so this can differ from
    // Input::touchCount.
    return (n == 0 && Input::GetMouseButton(0)) ? 1 : n;
}

bool Utils::getTouchForFingerId(int fingerId, engine::Touch& touch) {
    for (const engine::Touch& t : Input::touches())
        if (t.fingerId == fingerId) {
            touch = t;
            return true;
        }
    // On failure the caller's touch is overwritten with a default one, so old data cannot be
    // mistaken for a match.
    touch = engine::Touch{};
    return false;
}

Utils::Vec3 Utils::vector2ToVector3(const Vec2& v) {
    return {v.x, v.y, 0.0f};
}

Utils::Vec3 Utils::getScreenPointOnPlane(const Vec3& scrPoint, const Plane& plane,
                                         const engine::Camera& camera) {
    // Solves Dot(origin + t * direction, normal) + distance = 0 for t. From (0, 5, 0) looking
    // along (0, -1, 0) at the plane y = 0, `along` is -1 and t is 5, which lands on the origin. A
    // plane behind the ray gives a negative t.
    const engine::Ray ray = camera.ScreenPointToRay(scrPoint);
    const float along = engine::math::Dot(ray.direction, plane.normal);
    // A ray parallel to the plane has no single crossing; returning its origin avoids the division
    // by zero.
    if (along == 0.0f) return ray.origin;
    const float t = -(engine::math::Dot(ray.origin, plane.normal) + plane.distance) / along;
    return ray.GetPoint(t);
}

std::string Utils::getDeviceType() {
    // Width over height, so the names below fit landscape only: 960 x 640 gives 1.5 and 1024 x 768
    // gives 1.3333334, while 640 x 960 ends as "unknown". A 1920 x 1080 screen gives about 1.78
    // and counts as "iphone5".
    const float ratio =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (ratio == 1.5f) return "iphone";
    if (ratio == 1.3333334f) return "ipad";
    if (ratio == 1.775f || (ratio > 1.6f && ratio < 1.9555556f)) return "iphone5";
    return "unknown";
}

bool Utils::isRetinaDevice() {
    const std::string type = getDeviceType();
    const int width = engine::Screen::width();
    if (type == "ipad") return width > 1500;
    return (type == "iphone" || type == "iphone5") && width > 500;
}

bool Utils::isHighResDevice() {
    return engine::Screen::width() > 1366;
}

std::string Utils::getFileNameDeviceSuffix() {
    const std::string type = getDeviceType();
    // A 2048 x 1536 screen has the ipad ratio and is wider than 1500, so its suffix is "~ipad@2x".
    std::string suffix = type == "unknown" ? "" : "~" + type;
    if (isRetinaDevice()) suffix += "@2x";
    return suffix;
}

std::string Utils::stripFileNameDeviceSuffix(std::string fileName) {
    // "~iphone5" must go before "~iphone", which would otherwise match first and leave a stray
    // "5". "menu~iphone5@2x" becomes "menu".
    for (const char* s : {"@2x", "~ipad", "~iphone5", "~iphone"}) RemoveAll(fileName, s);
    return fileName;
}

std::string Utils::stripFileNameMultiplierDeviceSuffix(std::string fileName) {
    for (const char* s : {"@1x", "@2x", "@4x"}) RemoveAll(fileName, s);
    return fileName;
}

std::string Utils::NO_USE_getFileNameMultiplierDeviceSuffix() {
    const bool ipad = getDeviceType() == "ipad";
    const bool retina = isRetinaDevice();
    // Either property alone gives 2, both together 4.
    const int n = (ipad && retina) ? 4 : (ipad || retina) ? 2 : 1;
    return "@" + std::to_string(n) + "x";
}

// ---- rounding and text forms ----------------------------------------------------------

float Utils::RoundFloat(float number, int decimals) {
    // The scale is a power of ten: 3.14159 with 2 decimals becomes 314.159, then 314, then 3.14.
    return RoundScaled(number, std::pow(10.0f, static_cast<float>(decimals)));
}

Utils::Vec3 Utils::RoundVector3(const Vec3& v, int decimals) {
    return {RoundFloat(v.x, decimals), RoundFloat(v.y, decimals), RoundFloat(v.z, decimals)};
}

std::string Utils::Vector3ToString(const Vec3& v, int decimals) {
    return NumberText(v.x, decimals) + ";" + NumberText(v.y, decimals) + ";" + NumberText(v.z, decimals);
}

std::string Utils::QuaternionToString(const Quat& q, int decimals) {
    // Writes w first, then x, y and z; StringToQuaternion reads the parts in the same order, so
    // the two must change together.
    return NumberText(q.w, decimals) + ";" + NumberText(q.x, decimals) + ";" + NumberText(q.y, decimals) +
           ";" + NumberText(q.z, decimals);
}

Utils::Vec3 Utils::StringToVector3(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ';');
    // Only a wrong number of parts falls back to zero; three parts of which one is not a number
    // throw from ParseNumber.
    if (parts.size() != 3) {
        engine::log::DebugText("StringToVector3 Failed:" + text);
        return {0.0f, 0.0f, 0.0f};
    }
    return {ParseNumber(parts[0]), ParseNumber(parts[1]), ParseNumber(parts[2])};
}

Utils::Quat Utils::StringToQuaternion(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ';');
    if (parts.size() != 4) {
        engine::log::DebugText("StringToQuaternion Failed:" + text);
        return engine::math::IdentityQuat();
    }
    return Quat(ParseNumber(parts[0]), ParseNumber(parts[1]), ParseNumber(parts[2]), ParseNumber(parts[3]));
}

// The layer is taken modulo 32 to keep the shift in range, so layer 33 tests the same bit as layer
// 1.
bool Utils::IsInLayerMask(const engine::GameObject& obj, int mask) {
    // Signed 32-bit, as the layer masks are: layer 31 is the sign bit and never counts.
    const auto bit = static_cast<int32_t>(1u << (static_cast<unsigned>(obj.layer) & 31u));
    return (mask & bit) > 0;
}

void Utils::GetSplitedTime(float time, int& minutes, int& seconds, int& hundreds) {
    // Rounding comes before the split so that the fields agree: 59.999 becomes 60.00 and gives 1,
    // 0 and 0 rather than 59 seconds with 100 hundredths.
    const float t = RoundFloat(time, 2);
    const int whole = static_cast<int>(std::floor(t));
    minutes = whole / 60;
    seconds = whole % 60;
    const std::string text = engine::device::FormatFixed(t, 2);
    // Taken from the last two digits of the text, because multiplying the fraction by 100 could
    // truncate to one too few. 125.37 gives 2 minutes, 5 seconds and 37.
    hundreds = ParseInteger(text.substr(text.size() - 2));
}

// ---- colours, vectors, bounds ---------------------------------------------------------

Utils::Vec4 Utils::lightenColor(const Vec4& col, float amount) {
    Vec4 out = col;
    for (int i = 0; i < 3; ++i) {
        // Moves each channel toward 1 by the share `amount`: 0.2 with 0.5 becomes 0.6. Alpha stays
        // as it was.
        out[i] = col[i] + (1.0f - col[i]) * amount;
        // An overshoot returns the untouched colour, not a clamped one: 0.2 with amount 1.5 would
        // reach 1.4.
        if (out[i] > 1.0f) return col;
    }
    return out;
}

Utils::Vec4 Utils::DesaturateColor(const Vec4& col, float amount) {
    // The weights add up to 1, so white stays white. Amount 0 keeps the colour and 1 gives the
    // full grey; pure red ends at 0.3 in each channel.
    const float grey = 0.3f * col.x + 0.6f * col.y + 0.1f * col.z;
    Vec4 out = col;
    for (int i = 0; i < 3; ++i) out[i] = col[i] + (grey - col[i]) * amount;
    return out;
}

// The hue is in degrees, from 0 to below 360, and picks one of six sectors of 60. For h = 90 with
// s and v at 1, k is 1 and f is 0.5, so q is 0.5 and the colour is (0.5, 1, 0).
Utils::Vec4 Utils::ColorFromHSV(float h, float s, float v, float a) {
    // Without saturation the hue has no effect and the result is a plain grey.
    if (s == 0.0f) return {v, v, v, a};
    const float sector = h / 60.0f;
    const int k = static_cast<int>(sector);
    const float f = sector - static_cast<float>(k);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (k) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

Utils::Vec4 Utils::SetAlpha(const Vec4& color, float alpha) {
    return {color.x, color.y, color.z, alpha};
}

Utils::Vec3 Utils::ClampVector3(const Vec3& v, const Vec3& minim, const Vec3& maxim) {
    Vec3 out = v;
    for (int i = 0; i < 3; ++i) {
        if (v[i] < minim[i])
            out[i] = minim[i];
        else if (v[i] > maxim[i])
            out[i] = maxim[i];
    }
    return out;
}

int Utils::ColorToInt(const Color32& c) {
    // Packs red, green and blue into the low 24 bits and drops alpha: (1, 2, 3) gives 65536 + 512
    // + 3 = 66051. IntToColor undoes it with alpha 255.
    return c.r * 65536 + c.g * 256 + c.b;
}

Color32 Utils::IntToColor(int colorINT) {
    // Integer division truncates toward zero; the casts keep the low byte as the game expects.
    return Color32{static_cast<uint8_t>(colorINT / 65536 % 256), static_cast<uint8_t>(colorINT / 256 % 256),
                   static_cast<uint8_t>(colorINT % 256), 255};
}

std::string Utils::ColorToHex(const Color32& c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t byte : {c.r, c.g, c.b}) {
        // The high half of the byte comes first, so 31 is written as "1F", the order HexPair
        // reads.
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

Color32 Utils::HexToColor(const std::string& hex) {
    // Reads exactly the first six characters. A leading "#" makes HexPair throw, and anything
    // after the sixth is ignored.
    return Color32{HexPair(hex, 0), HexPair(hex, 2), HexPair(hex, 4), 255};
}

Bounds Utils::Rotate90Bounds(Bounds bounds, const Vec3& toRotate) {
    // Rotation can turn extents negative; the absolute value makes them half-sizes again.
    bounds.extents = glm::abs(engine::math::Euler(toRotate) * bounds.extents);
    const Vec3 direction = engine::math::Normalize(toRotate);
    const Vec3 size = bounds.size();
    // The plane across the rotation axis: its two axes and the half-unit shift of the centre.
    int a = -1, b = -1;
    bool lower = false;
    // The first non-zero axis decides, x before y before z, so one call suits a turn about a
    // single axis.
    if (direction.x != 0.0f) {
        a = 1, b = 2, lower = size.y >= size.z;
    } else if (direction.y != 0.0f) {
        a = 0, b = 2, lower = size.z >= size.x;
    } else if (direction.z != 0.0f) {
        a = 0, b = 1, lower = size.y >= size.x;
    }
    if (a < 0) return bounds;
    // Rounded to a whole number because the rotation leaves small errors that would spoil the
    // exact parity test.
    const float sum = RoundFloat(size[a] + size[b], 0);
    // An odd sum means one side is odd and the other even, so the centre moves half a unit on both
    // axes. Size (3, 1, 2) turned 90 degrees about y becomes (2, 1, 3): the sum is 5, z is the
    // longer side, and x and z both shift by -0.5.
    if (std::fmod(sum, 2.0f) == 1.0f) {
        const float shift = lower ? -0.5f : 0.5f;
        bounds.center[a] += shift;
        bounds.center[b] += shift;
    }
    return bounds;
}

float Utils::DistanceToRay(const Vec3& X0, const engine::Ray& ray) {
    const Vec3 x1 = ray.origin;
    const Vec3 x2 = ray.origin + ray.direction;
    // The cross product's length is the area of a parallelogram; dividing by its base leaves the
    // height, which is the distance. The line counts as endless both ways, so points behind the
    // origin are measured to it too. For (3, 4, 0) and a ray along x from the origin, 4 / 1 = 4.
    return engine::math::Magnitude(engine::math::Cross(X0 - x1, X0 - x2)) / engine::math::Magnitude(x2 - x1);
}

void Utils::ChangeLayerRecursive(engine::GameObject* targetObject, int newLayer) {
    // An object already on the layer stops the descent, so its children are not visited even if
    // they are on other layers.
    if (!targetObject || targetObject->layer == newLayer) return;
    targetObject->layer = newLayer;
    for (const auto& child : targetObject->childObjects())
        if (child->IsAlive()) ChangeLayerRecursive(child.get(), newLayer);
}

float Utils::roundZecimals(float number, int zecimals) {
    return RoundScaled(number, static_cast<float>(zecimals) * 10.0f);
}

Utils::Vec3 Utils::roundZecimals(const Vec3& v, int zecimals) {
    return {roundZecimals(v.x, zecimals), roundZecimals(v.y, zecimals), roundZecimals(v.z, zecimals)};
}

float Utils::GetBoundsDiagonal(const Bounds& bounds) {
    return engine::math::Magnitude(bounds.size());
}

bool Utils::AreEqualBounds(const Bounds& a, const Bounds& b) {
    // Squared lengths are compared, so 1e-10 means a difference of less than 0.00001 in centre and
    // in size.
    return engine::math::SqrMagnitude(a.center - b.center) < 1e-10f &&
           engine::math::SqrMagnitude(a.size() - b.size()) < 1e-10f;
}

Bounds Utils::CopyOfBounds(const Bounds& bounds) {
    return Bounds{bounds.center, bounds.extents};
}

// Produces one function per axis and side, such as GetPositionAlignXLeftOut, each a call to Align.
// The side's name is both part of the function name and the enumerator, so renaming a Side value
// renames the functions.
#define GAME_ALIGN(AXIS, INDEX, SIDE)                                                             \
    Utils::Vec3 Utils::GetPositionAlign##AXIS##SIDE(const Bounds& align, const Bounds& alignTo) { \
        return Align(align, alignTo, INDEX, Side::SIDE);                                          \
    }
#define GAME_ALIGN_AXIS(AXIS, INDEX) \
    GAME_ALIGN(AXIS, INDEX, LeftOut) \
    GAME_ALIGN(AXIS, INDEX, LeftIn)  \
    GAME_ALIGN(AXIS, INDEX, Center)  \
    GAME_ALIGN(AXIS, INDEX, RightIn) \
    GAME_ALIGN(AXIS, INDEX, RightOut)
GAME_ALIGN_AXIS(X, 0)
GAME_ALIGN_AXIS(Y, 1)
GAME_ALIGN_AXIS(Z, 2)
#undef GAME_ALIGN_AXIS
#undef GAME_ALIGN

// ---- time spans and directories -------------------------------------------------------

bool Utils::DecodeTimeSpan(const std::string& encoded, TimeSpan& timeSpan) {
    // Cleared first, so a false return leaves a zero span. "1,2,30,0" decodes to one day, two
    // hours and 30 minutes; a fifth field adds milliseconds.
    timeSpan = TimeSpan{};
    if (encoded.empty()) return false;
    const std::vector<std::string> fields = Split(encoded, ',');
    if (fields.size() < 4) return false;
    const int days = ParseInteger(fields[0]);
    const int hours = ParseInteger(fields[1]);
    const int minutes = ParseInteger(fields[2]);
    const int seconds = ParseInteger(fields[3]);
    const int milliseconds = fields.size() == 5 ? ParseInteger(fields[4]) : 0;
    timeSpan = TimeSpan::From(days, hours, minutes, seconds, milliseconds);
    return true;
}

std::string Utils::EncodeTimeSpan(const TimeSpan& t) {
    std::string out = std::to_string(t.Days()) + "," + std::to_string(t.Hours()) + "," +
                      std::to_string(t.Minutes()) + "," + std::to_string(t.Seconds());
    // Left out when zero, which DecodeTimeSpan reads back as zero. Anything finer than a
    // millisecond is lost in the text.
    if (t.Milliseconds() != 0) out += "," + std::to_string(t.Milliseconds());
    return out;
}

bool Utils::DecodeTimeSpanList(const std::string& encoded, std::vector<TimeSpan>& list, char separator) {
    list.clear();
    if (encoded.empty()) return true;
    bool ok = true;
    for (const std::string& field : Split(encoded, separator)) {
        // Skipping empty fields lets a doubled or trailing separator pass without counting as a
        // failure.
        if (field.empty()) continue;
        TimeSpan span;
        // A span with too few fields is dropped and makes the result false, but the rest are still
        // decoded. The separator must not be a comma, which divides the fields inside a span.
        if (DecodeTimeSpan(field, span))
            list.push_back(span);
        else
            ok = false;
    }
    return ok;
}

std::string Utils::EncodeTimeSpanList(const std::vector<TimeSpan>& list, char separator) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += separator;
        out += EncodeTimeSpan(list[i]);
    }
    return out;
}

std::string Utils::ListDirectory(const std::string& path) {
    // The recursion appends to this shared string, so it is emptied first to keep an earlier
    // listing out of the result.
    S().outputListDir.clear();
    ListDirRecursive(path, 1);
    return S().outputListDir;
}

void Utils::ListDirRecursive(const std::string& path, int depth) {
    namespace fs = std::filesystem;
    // Each directory has its own try, so one that fails does not end the listing of its siblings
    // or parent.
    try {
        std::vector<fs::path> dirs, files;
        for (const fs::directory_entry& e : fs::directory_iterator(path))
            (e.is_directory() ? dirs : files).push_back(e.path());
        // The platform lists in no fixed order; by name keeps a listing repeatable.
        std::sort(dirs.begin(), dirs.end());
        std::sort(files.begin(), files.end());
        std::vector<float> sizes;
        float total = 0.0f;
        for (const fs::path& f : files) {
            // One megabyte is a million bytes here: 2500000 bytes give 2.5. The total covers the
            // files directly in this directory, not those below it.
            sizes.push_back(static_cast<float>(fs::file_size(f)) / 1000000.0f);
            total += sizes.back();
        }
        fs::path self = fs::path(path);
        // A path with a trailing separator, such as "a/b/", has no file name; its parent path
        // "a/b" supplies "b" for the heading.
        if (!self.has_filename()) self = self.parent_path();
        std::string& out = S().outputListDir;
        out += std::string(static_cast<size_t>(depth), '\t') + self.filename().string() +
               " : files size = " + MegabyteText(total) + " MB\n";
        // Subdirectories are written before this directory's own files, each one tab deeper than
        // the heading.
        for (const fs::path& d : dirs) ListDirRecursive(d.string(), depth + 1);
        for (size_t i = 0; i < files.size(); ++i)
            S().outputListDir += std::string(static_cast<size_t>(depth + 1), '\t') +
                                 files[i].filename().string() + " : size = " + MegabyteText(sizes[i]) +
                                 " MB\n";
    } catch (const fs::filesystem_error& e) {
        // A directory that may not be read is left out silently, while another file-system error
        // puts its message into the listing.
        if (e.code() != std::errc::permission_denied) S().outputListDir += e.what();
    } catch (const std::exception&) {
    }
}

}  // namespace game::Vesmaro
