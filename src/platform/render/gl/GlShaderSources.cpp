/*
 * Holds the GLSL text of three programs: instanced scene meshes, the sky and particles. In each
 * pair the vertex stage hands world positions or screen corners to the fragment stage, which works
 * out colour, light and fog from them, so the out and in names and types of a pair must stay
 * alike. The scene fragment text is cut into variants by DEPTH_ONLY, FIELD and UNLIT; without any
 * of them it draws a lit, textured mesh. Fog is carried the same way in the scene and particle
 * shaders, as start, end and an on switch in uFog. Sun directions point the way the light travels,
 * hence the minus signs where they are used.
 */
#include "platform/render/gl/GlShaderSources.h"

namespace furrow {

// The placement matrix arrives as four columns at locations 4 to 7, so iModel3 holds the
// translation: with the other columns at identity and iModel3 = (5, 0, 2, 1), the vertex (1, 0, 0)
// lands at (6, 0, 2). uShadowMatrix is applied to that world position and not to the mesh's own.
// No normal is read here; the fragment stage rebuilds one from vWorld, so vWorld has to stay in
// world space.
const char* GlShaderSources::sceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;

out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUV = aUV;
    vColor = aColor * iColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Field weights are divided by their sum, and an empty control texel falls back to the first look.
// Cover alpha packs two values: up to 0.5 it fades the crop in, above that it gives height, so
// 0.75 means fully present and half tall. Points outside the shadow map count as sunlit. Lamp
// light falls off with the square of the remaining range: at distance 5 of range 10 it is 0.5 *
// 0.5 = 0.25, and a face turned away still gets a fifth of that. The lamp loop's bound of 16 must
// match the uniform arrays.
const char* GlShaderSources::sceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;

in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
layout(location = 0) out vec4 fragColor;

#ifndef DEPTH_ONLY
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
uniform vec4 uMainST;

uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog;              // start, end, on
uniform int uLightCount;
uniform float uLampScale;
uniform vec4 uLightPosition[16];  // xyz, range
uniform vec4 uLightColor[16];     // rgb, cosine of the spot's half angle (-1: point)
uniform vec4 uLightDirection[16];
uniform float uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;        // 1 / size, 0 when shadows are off
uniform int uShadowTaps;          // 1: one 2 x 2 comparison, 4: four of them
uniform float uFoliage;           // 1: thin leaves lit from either side (two-sided materials)

#ifdef FIELD
uniform sampler2D uControl;
uniform vec4 uLook[4];
uniform sampler2D uSplat0;
uniform sampler2D uSplat1;
uniform sampler2D uSplat2;
uniform sampler2D uSplat3;
uniform vec4 uSplatOn;
uniform float uLookScale;
uniform sampler2D uCover;       // the crop standing on the field: rgb, a = coverage and height
uniform vec4 uCoverFade;        // on, distance where the full tint begins, where it is full, tint under drawn plants
#endif

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

float Shadow(vec3 n) {
    if (uShadowTexel.x <= 0.0 || uReceiveShadows < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, uSunDirection)));
    float z = p.z - bias;
    // The map's linear comparison blends the 2 x 2 texels around the point.
    if (uShadowTaps < 4) return texture(uShadowMap, vec3(p.xy, z));
    vec2 d = uShadowTexel * 0.75;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z)));
}

vec3 Lighting(vec3 n) {
    float sun = max(dot(n, -uSunDirection), 0.0);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    if (uFoliage > 0.5) {
        // Leaves and stalks let the sun through and see the open sky around
        // them: lit from whichever side the sun is on, and from above.
        sun = abs(dot(n, -uSunDirection)) * 0.6 + 0.45 * max(-uSunDirection.y, 0.0);
        light = mix(uAmbientGround, uAmbientSky, max(n.y, 0.0) * 0.3 + 0.7);
    }
    // Faces turned from the sun get no sunlight to shadow.
    if (sun > 0.0) light += uSunColor * sun * Shadow(n);
    for (int i = 0; i < 16; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float fall = clamp(1.0 - d / uLightPosition[i].w, 0.0, 1.0);
        fall *= fall;
        float cone = 1.0;
        if (uLightColor[i].w > -1.0) {
            float c = dot(-l, uLightDirection[i].xyz);
            cone = smoothstep(uLightColor[i].w, mix(uLightColor[i].w, 1.0, 0.25), c);
        }
        // Lamps light what faces them, and a little of what does not.
        float facing = max(dot(n, l), 0.0) * 0.8 + 0.2;
        light += uLightColor[i].rgb * (fall * cone * facing * uLampScale);
    }
    return light;
}
#endif

void main() {
#ifdef DEPTH_ONLY
    fragColor = vec4(1.0);
#else
    // Face normal from the screen derivatives: every triangle is flat-shaded
    // whatever the object's scale, and faces the camera on two-sided meshes.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCamera = uCameraPosition - vWorld;
    if (dot(n, toCamera) < 0.0) n = -n;

#ifdef FIELD
    vec4 w = texture(uControl, vUV);
    float total = w.r + w.g + w.b + w.a;
    w = total > 0.001 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);
    vec2 cell = vWorld.xz / max(uLookScale, 0.01);
    float grain = Hash(floor(cell * 4.0)) * 0.10 - 0.05;
    // Furrows: ploughed and sown ground in rows along the field's x.
    float rows = 0.5 + 0.5 * sin(vWorld.z * 6.2831 / 0.9);
    vec4 l0 = uLook[0] * (1.0 + grain);
    vec4 l1 = uLook[1] * (0.86 + 0.22 * rows + grain);
    vec4 l2 = uLook[2] * (0.9 + 0.16 * rows + grain);
    vec4 l3 = uLook[3] * (1.0 + grain);
    if (uSplatOn.x > 0.5) l0 *= texture(uSplat0, cell);
    if (uSplatOn.y > 0.5) l1 *= texture(uSplat1, cell);
    if (uSplatOn.z > 0.5) l2 *= texture(uSplat2, cell);
    if (uSplatOn.w > 0.5) l3 *= texture(uSplat3, cell);
    vec4 base = (l0 * w.r + l1 * w.g + l2 * w.b + l3 * w.a) * uColor * vColor;
    if (uCoverFade.x > 0.5) {
        // The crop's colour where it stands: faint under the plants drawn
        // near the camera, full beyond the crops' distance, where it is all
        // there is of them. Taller crops read darker between their rows.
        vec4 cover = texture(uCover, vUV);
        float present = clamp(cover.a * 2.0, 0.0, 1.0);
        if (present > 0.0) {
            float tall = clamp(cover.a * 2.0 - 1.0, 0.0, 1.0);
            float far = smoothstep(uCoverFade.y, uCoverFade.z, length(uCameraPosition - vWorld));
            float tuft = Hash(floor(vWorld.xz * 1.5)) * 0.16 - 0.08;
            float rowShade = 1.0 - tall * (0.12 + 0.10 * rows);
            vec3 crop = cover.rgb * (rowShade + tuft);
            base.rgb = mix(base.rgb, crop, present * mix(uCoverFade.w, 1.0, far));
        }
    }
    base.a = 1.0;
#else
    vec4 base = texture(uMainTex, vUV * uMainST.xy + uMainST.zw) * uColor * vColor;
#endif

#ifdef UNLIT
    vec3 rgb = base.rgb + uEmission.rgb;
#else
    vec3 rgb = base.rgb * Lighting(n) + uEmission.rgb;
#endif
    float dist = length(toCamera);
    if (uFog.z > 0.5) {
        float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
#endif
}
)";

// The corners are used directly as clip coordinates, so the quad must span -1 to 1 to cover the
// view. With z and w both 1 the depth comes out as exactly 1.0, the same as a cleared depth
// buffer; a depth test of GL_LESS would reject the sky there, while GL_LEQUAL lets it fill what no
// mesh has covered.
const char* GlShaderSources::skyVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

const char* GlShaderSources::skyFragment = R"(
precision highp float;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogOn;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(up, 0.55));
    // Below the horizon: the far land fades into the horizon colour.
    if (dir.y < 0.0) sky = mix(uSkyHorizon, uSkyHorizon * 0.8, clamp(-dir.y * 4.0, 0.0, 1.0));
    float s = max(dot(dir, -uSunDirection), 0.0);
    sky += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.18);
    if (uFogOn > 0.5) sky = mix(sky, uFogColor, (1.0 - up) * (1.0 - up) * 0.6);
    fragColor = vec4(sky, 1.0);
}
)";

// The square is spread along the camera's right and up axes, so both must be unit length for the
// size to hold. iPositionSize.w is the full edge length: with corners at -1 and 1, a size of 2
// reaches one unit to each side of the centre. vCorner goes on unscaled, because the fragment
// stage measures the round shape in corner units.
const char* GlShaderSources::particleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w * 0.5;
    vCorner = aCorner;
    vColor = iColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* GlShaderSources::particleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
uniform vec3 uLight;     // sun and ambient together
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.004) discard;
    vec3 rgb = vColor.rgb * uLight;
    if (uFog.z > 0.5) {
        float f = clamp((length(uCameraPosition - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.01), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, a);
}
)";

} // namespace furrow
