#pragma once
// The renderer's GLSL 3.30 programs.
namespace frontend::shaders {

// Meshes: colour under one directional light with an ambient term, lit per vertex (software GL
// pays for every instruction per pixel; these shapes are smooth enough for it).
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
    vec4 c = uColor;
    if (uLit != 0) {
        float d = max(dot(normalize(uNormalMatrix * aNormal), uToLight), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    vColor = c;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// A render texture is read in screen space: a portal's surface shows what its camera sees there.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
uniform int uTextured;
uniform vec2 uScreen;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = uTextured != 0 ? vColor * texture(uTexture, gl_FragCoord.xy / uScreen) : vColor;
}
)";

// Skies: a vertical gradient by the view ray's height, on a grid over the viewport at the far
// plane (drawn after the opaque meshes, so only what they leave is shaded); the colour is worked
// out per grid point.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aPoint;  // normalised device coordinates
uniform mat4 uInverseViewProjection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 vColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(aPoint, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(aPoint, 1.0, 1.0);
    float h = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w).y;
    float t = pow(clamp(abs(h), 0.0, 1.0), uExponent);
    vColor = h >= 0.0 ? mix(uHorizon, uTop, t) : mix(uHorizon, uBottom, t);
    gl_Position = vec4(aPoint, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// UI and screen-space quads: positions in screen pixels (y up), a colour, and per draw a shape cut
// from the quad (rect, rounded, circle, triangle), a fill cut, or glyphs from a font atlas.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled once per mode (MODE 0 shapes, 1 glyphs, 2 placeholder textures, 3 textures) after the
// version line.
inline constexpr const char* kUiFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uShape;     // 0 rect, 1 rounded, 2 circle, 3 triangle
uniform vec2 uSize;     // the quad's size in pixels
uniform int uFillMethod; // -1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360
uniform int uFillOrigin;
uniform float uFillAmount;
uniform int uFillClockwise;
uniform sampler2D uTexture;
out vec4 fragColor;

const float PI = 3.14159265;

// Signed distance in pixels to the shape's edge (negative inside).
float ShapeDistance(vec2 uv) {
    vec2 p = (uv - 0.5) * uSize;
    vec2 halfSize = 0.5 * uSize;
    if (uShape == 1) {
        float r = 0.25 * min(uSize.x, uSize.y);
        vec2 q = abs(p) - halfSize + r;
        return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    }
    if (uShape == 2) {
        // An ellipse filling the quad, measured in the smaller side's pixels.
        vec2 e = p / halfSize;
        return (length(e) - 1.0) * 0.5 * min(uSize.x, uSize.y);
    }
    if (uShape == 3) {
        // Pointing up: the base along the bottom edge, the apex at the top's centre.
        vec2 a = vec2(-halfSize.x, -halfSize.y), b = vec2(0.0, halfSize.y), c = vec2(halfSize.x, -halfSize.y);
        // Outward normals of the two slanted edges (the winding a, b, c is clockwise).
        vec2 n1 = normalize(vec2(a.y - b.y, b.x - a.x));
        vec2 n2 = normalize(vec2(b.y - c.y, c.x - b.x));
        float d = max(max(dot(p - a, n1), dot(p - b, n2)), -p.y - halfSize.y);
        return d;
    }
    vec2 q = abs(p) - halfSize;
    return max(q.x, q.y);
}

float Angle01(vec2 d, vec2 start, bool clockwise) {
    float a = atan(start.x * d.y - start.y * d.x, dot(start, d));  // counter-clockwise from start
    if (clockwise) a = -a;
    if (a < 0.0) a += 2.0 * PI;
    return a;
}

bool Filled(vec2 uv) {
    if (uFillMethod < 0) return true;
    float f = uFillAmount;
    bool cw = uFillClockwise != 0;
    if (uFillMethod == 0) return uFillOrigin == 0 ? uv.x <= f : uv.x >= 1.0 - f;
    if (uFillMethod == 1) return uFillOrigin == 0 ? uv.y <= f : uv.y >= 1.0 - f;
    if (uFillMethod == 2) {
        // Around a corner: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
        vec2 corner = uFillOrigin == 0 ? vec2(0, 0) : uFillOrigin == 1 ? vec2(0, 1) : uFillOrigin == 2 ? vec2(1, 1) : vec2(1, 0);
        vec2 d = uv - corner;
        vec2 inward = vec2(0.5) - corner;
        vec2 start = cw ? vec2(0.0, sign(inward.y)) : vec2(sign(inward.x), 0.0);
        return Angle01(d, start, cw) <= f * 0.5 * PI;
    }
    if (uFillMethod == 3) {
        // Around an edge's centre: 0 bottom, 1 left, 2 top, 3 right.
        vec2 centre = uFillOrigin == 0 ? vec2(0.5, 0) : uFillOrigin == 1 ? vec2(0, 0.5) : uFillOrigin == 2 ? vec2(0.5, 1) : vec2(1, 0.5);
        vec2 inward = vec2(0.5) - centre;
        vec2 side = vec2(inward.y, -inward.x);
        vec2 start = cw ? -side : side;
        return Angle01(uv - centre, normalize(start), cw) <= f * PI;
    }
    // Around the centre, from 0 bottom, 1 right, 2 top, 3 left.
    vec2 start = uFillOrigin == 0 ? vec2(0, -1) : uFillOrigin == 1 ? vec2(1, 0) : uFillOrigin == 2 ? vec2(0, 1) : vec2(-1, 0);
    return Angle01(uv - 0.5, start, cw) <= f * 2.0 * PI;
}

void main() {
    vec4 c = vColor;
#if MODE == 1
    c.a *= texture(uTexture, vUv).r;
#elif MODE == 3
    c *= texture(uTexture, vUv);
#elif MODE == 2
    // A texture that has no pixels here: a faint checker in the graphic's colour.
    vec2 cell = floor(vUv * uSize / 16.0);
    c.rgb *= mod(cell.x + cell.y, 2.0) < 1.0 ? 1.0 : 0.8;
#else
    if (!Filled(vUv)) discard;
    float d = ShapeDistance(vUv);
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// World quads: particles as soft round billboards, text meshes as glyphs of a font atlas.
inline constexpr const char* kWorldQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kWorldQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;  // 0 particle, 1 glyphs
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        c.a *= texture(uTexture, vUv).r;
    } else {
        float d = length(vUv - 0.5) * 2.0;
        c.a *= clamp(1.0 - d, 0.0, 1.0) * 1.5;
    }
    if (c.a <= 0.003) discard;
    fragColor = vec4(c.rgb, min(c.a, 1.0));
}
)";

}  // namespace frontend::shaders
