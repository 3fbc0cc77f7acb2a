#include "engine/render/GlShaders.h"

namespace engine::gl {
namespace {

std::string Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Lit and unlit surfaces, instanced or baked. The meshes are low-poly with one normal
// per face and the light is one directional light plus ambient, so lighting each vertex gives the same
// picture as lighting each pixel, and leaves the rasteriser a fragment shader that only writes a colour.
const char* kLighting = R"(
uniform mat4 u_viewProj;
uniform int u_kind;          // 0 lit, 1 unlit
uniform vec3 u_lightDir;     // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
out vec4 v_color;
// n: unit world normal, w: world position.
vec4 Shade(vec4 color, vec3 n, vec3 w) {
    vec3 v = normalize(u_cameraPos - w);
    float diffuse = max(dot(n, u_lightDir), 0.0);
    // Sky-lit ambient: faces turned up catch a little more of it.
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
    vec3 h = normalize(u_lightDir + v);
    // x^32 by squaring: the same value as pow(), without its log and exp.
    float s1 = max(dot(n, h), 0.0);
    s1 *= s1;
    s1 *= s1;
    s1 *= s1;
    s1 *= s1;
    s1 *= s1;
    float spec = s1 * 0.15;
    return vec4(color.rgb * (ambient + u_lightColor * diffuse) + u_lightColor * spec, color.a);
}
)";

// Instanced meshes: one instance = model matrix + colour.
const char* kInstanceInputs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
mat4 InstanceMatrix() { return mat4(i_m0, i_m1, i_m2, i_m3); }
// For rotation × scale, M·(n / s²) is the inverse-transpose normal, without a per-vertex inverse.
vec3 InstanceNormal(mat4 m) {
    mat3 m3 = mat3(m);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    return m3 * (a_normal / max(s2, vec3(1e-8)));
}
)";

const char* kMeshVs = R"(
void main() {
    mat4 m = InstanceMatrix();
    vec4 w = m * vec4(a_pos, 1.0);
    gl_Position = u_viewProj * w;
    if (u_kind == 1) {
        v_color = i_color;
        return;
    }
    v_color = Shade(i_color, normalize(InstanceNormal(m)), w.xyz);
}
)";

// Still geometry baked in world space: unit normals and the colour come with each vertex.
const char* kStillVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 7) in vec4 a_color;
void main() {
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
    v_color = u_kind == 1 ? a_color : Shade(a_color, a_normal, a_pos);
}
)";

// The interpolated colour as it is: lit meshes and plain canvas runs.
const char* kColourFs = R"(
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

// Holograms: a rim that depends on the view angle and scan lines in world height, both per pixel.
const char* kHologramVs = R"(
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
void main() {
    mat4 m = InstanceMatrix();
    vec4 w = m * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = InstanceNormal(m);
    v_color = i_color;
    gl_Position = u_viewProj * w;
}
)";

const char* kHologramFs = R"(
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_cameraPos;
uniform float u_time;
uniform vec4 u_rimColor;
uniform float u_rimPower;
uniform float u_scanDensity;
uniform float u_scanSpeed;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 v = normalize(u_cameraPos - v_world);
    float facing = abs(dot(n, v));
    float rim = pow(1.0 - facing, u_rimPower);
    float scan = 0.5 + 0.5 * sin(v_world.y * u_scanDensity - u_time * u_scanSpeed);
    vec3 c = v_color.rgb * (0.45 + 0.35 * scan) + u_rimColor.rgb * rim;
    float a = clamp(v_color.a * (0.35 + 0.25 * scan) + rim * u_rimColor.a, 0.0, 1.0);
    o_color = vec4(c, a);
}
)";

// Full-screen sky: a gradient between horizon and zenith, a faint nebula band and a star field, turned by
// _Rotation (degrees about the vertical axis) and scaled by _Exposure. The gradient and the nebula are
// smooth and dear (a dozen octaves of noise), so they are baked into a small cube map in the sky's own,
// unturned frame and looked up each frame; the stars are cheap and must stay sharp points at any screen
// size, so they are always worked out per pixel.
const char* kSkyVs = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform float u_rotation;
out vec2 v_ndc;
out vec4 v_dir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_ndc = p;
    // The view direction, turned into the sky's frame, as a homogeneous vector: linear across the screen,
    // so the rasteriser interpolates it exactly and each pixel only divides and normalises.
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    float a = radians(u_rotation);
    float ca = cos(a), sa = sin(a);
    vec3 d = far.xyz - u_cameraPos * far.w;
    v_dir = vec4(ca * d.x + sa * d.z, d.y, -sa * d.x + ca * d.z, far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyCommon = R"(
in vec2 v_ndc;
in vec4 v_dir;
uniform float u_exposure;
uniform vec4 u_tint;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform vec4 u_nebula;
uniform float u_starDensity;
out vec4 o_color;
float hash(vec3 p) {
    p = fract(p * vec3(443.897, 441.423, 437.195));
    p += dot(p, p.yzx + 19.19);
    return fract((p.x + p.y) * p.z);
}
float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float n000 = hash(i), n100 = hash(i + vec3(1, 0, 0));
    float n010 = hash(i + vec3(0, 1, 0)), n110 = hash(i + vec3(1, 1, 0));
    float n001 = hash(i + vec3(0, 0, 1)), n101 = hash(i + vec3(1, 0, 1));
    float n011 = hash(i + vec3(0, 1, 1)), n111 = hash(i + vec3(1, 1, 1));
    return mix(mix(mix(n000, n100, f.x), mix(n010, n110, f.x), f.y),
               mix(mix(n001, n101, f.x), mix(n011, n111, f.x), f.y), f.z);
}
float stars(vec3 d, float scale, float threshold) {
    vec3 p = d * scale;
    vec3 cell = floor(p);
    float h = hash(cell);
    if (h < threshold) return 0.0;
    vec3 centre = cell + 0.5 + 0.35 * (vec3(hash(cell + 1.7), hash(cell + 3.1), hash(cell + 5.3)) - 0.5);
    float dist = length(p - centre);
    float b = (h - threshold) / (1.0 - threshold);
    return smoothstep(0.28, 0.0, dist) * (0.35 + 0.65 * b);
}
float fbm(vec3 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * noise(p);
        p = p * 2.03 + vec3(1.7, 9.2, 3.1);
        a *= 0.5;
    }
    return v;
}
// A tilted galactic band of dust and glow, so that space has structure wherever the camera looks.
float Band(vec3 r) {
    float across = dot(r, normalize(vec3(0.45, 0.75, 0.5)));
    return exp(-across * across * 9.0);
}
// Gradient and nebula in the sky's own frame (r: unit direction), before tint and exposure.
vec3 SkyBase(vec3 r) {
    float y = r.y;
    vec3 c = mix(u_bottom.rgb, u_top.rgb, smoothstep(-1.0, 1.0, y));
    c += u_horizon.rgb * exp(-abs(y) * 3.0);
    float band = Band(r);
    float dust = fbm(r * 2.6);
    float wisps = fbm(r * 6.0 + vec3(dust * 2.0));
    vec3 nebula = mix(u_nebula.rgb, u_nebula.bgr * vec3(0.6, 1.1, 1.2), smoothstep(0.35, 0.7, wisps));
    c += nebula * band * smoothstep(0.25, 0.85, dust) * 1.4;
    c += nebula * 0.25 * smoothstep(0.55, 0.9, fbm(r * 1.7 + 4.0));
    return c;
}
vec3 StarField(vec3 r) {
    float density = u_starDensity * (1.0 + 1.5 * Band(r));
    float s = stars(r, 80.0, 1.0 - 0.045 * density) * 1.2 + stars(r, 190.0, 1.0 - 0.05 * density) * 0.7 +
              stars(r, 420.0, 1.0 - 0.06 * density) * 0.45;
    vec3 starTint = mix(vec3(0.75, 0.85, 1.0), vec3(1.0, 0.88, 0.7), hash(floor(r * 80.0) + 2.0));
    return starTint * s;
}
// This pixel's view direction, turned into the sky's frame.
vec3 SkyDirection() { return normalize(v_dir.xyz / v_dir.w); }
vec4 Exposed(vec3 c) { return vec4(c * u_tint.rgb * u_exposure, 1.0); }
)";

// The whole sky worked out per pixel: used when there is no cube map to look the base up in.
const char* kSkyFs = R"(
void main() {
    vec3 r = SkyDirection();
    o_color = Exposed(SkyBase(r) + StarField(r));
}
)";

// One face of the base cube map: v_ndc spans the face, whose axes come as uniforms. Stored at half scale so
// that a bright nebula has headroom above 1 before tint and exposure.
const char* kSkyBakeFs = R"(
uniform vec3 u_faceMajor;
uniform vec3 u_faceU;
uniform vec3 u_faceV;
void main() {
    vec3 r = normalize(u_faceMajor + v_ndc.x * u_faceU + v_ndc.y * u_faceV);
    o_color = vec4(SkyBase(r) * 0.5, 1.0);
}
)";

const char* kSkyCubeFs = R"(
uniform highp samplerCube u_cube;
void main() {
    vec3 r = SkyDirection();
    o_color = Exposed(texture(u_cube, r).rgb * 2.0 + StarField(r));
}
)";

// The sky of an earlier frame, copied pixel for pixel; drawn at the far plane like the sky itself.
const char* kSkyCopyVs = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyCopyFs = R"(
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    o_color = texelFetch(u_tex, ivec2(gl_FragCoord.xy), 0);
}
)";

// Particles, trails and canvases: position, uv and colour per vertex, one matrix for all of them (the view
// projection for world geometry, the canvas's own for the interface).
const char* kColouredVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

const char* kDynamicFs = R"(
in vec2 v_uv;
in vec4 v_color;
uniform int u_shape;  // 0 soft disc (particles), 1 ribbon fading at its edges (trails)
out vec4 o_color;
void main() {
    float a;
    if (u_shape == 0) {
        float d = length(v_uv - vec2(0.5)) * 2.0;
        a = clamp(1.0 - d, 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
    } else {
        a = 1.0 - abs(v_uv.y * 2.0 - 1.0);
        a = clamp(a * 2.0, 0.0, 1.0);
    }
    o_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// One fragment shader per kind of canvas run, so that none of them branches: plain colour (kColourFs), a
// colour texture, and coverage textures (glyphs), white with the texel as alpha.
const char* kCanvasTexturedFs = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    o_color = texture(u_tex, v_uv) * v_color;
}
)";

const char* kCanvasGlyphFs = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_tex, v_uv).r);
}
)";

// The scene drawn below the window's size, stretched over it with a linear lookup: the same picture as a
// filtered blit, which a software driver makes several times dearer.
const char* kStretchVs = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFs = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    o_color = texture(u_tex, v_uv);
}
)";

}  // namespace

std::string VertexSource(Program p, bool gles) {
    switch (p) {
        case Program::Mesh: return Header(gles) + kInstanceInputs + kLighting + kMeshVs;
        case Program::Still: return Header(gles) + kLighting + kStillVs;
        case Program::Hologram: return Header(gles) + kInstanceInputs + kHologramVs;
        case Program::Sky:
        case Program::SkyBake:
        case Program::SkyCube: return Header(gles) + kSkyVs;
        case Program::SkyCopy: return Header(gles) + kSkyCopyVs;
        case Program::Dynamic:
        case Program::Canvas:
        case Program::CanvasTextured:
        case Program::CanvasGlyph: return Header(gles) + kColouredVs;
        case Program::Stretch: return Header(gles) + kStretchVs;
        default: return {};
    }
}

std::string FragmentSource(Program p, bool gles) {
    switch (p) {
        case Program::Mesh:
        case Program::Still:
        case Program::Canvas: return Header(gles) + kColourFs;
        case Program::Hologram: return Header(gles) + kHologramFs;
        case Program::Sky: return Header(gles) + kSkyCommon + kSkyFs;
        case Program::SkyBake: return Header(gles) + kSkyCommon + kSkyBakeFs;
        case Program::SkyCube: return Header(gles) + kSkyCommon + kSkyCubeFs;
        case Program::SkyCopy: return Header(gles) + kSkyCopyFs;
        case Program::Dynamic: return Header(gles) + kDynamicFs;
        case Program::CanvasTextured: return Header(gles) + kCanvasTexturedFs;
        case Program::CanvasGlyph: return Header(gles) + kCanvasGlyphFs;
        case Program::Stretch: return Header(gles) + kStretchFs;
        default: return {};
    }
}

}  // namespace engine::gl
