#include "engine/render/gl/Shaders.h"

namespace engine::gl::shaders {

// Light records: pos (xyz, w = 1 for a lamp at xyz; w = 0 for a direction towards the
// light), color (rgb x intensity), spot (xyz: the direction a spot shines along),
// params (x = 1/range^2, 0 for a direction; y, z: the spot's smoothstep from the outer
// to the inner cone as dot * y + z, 0 and 1 for lights without a cone). Written without
// branches: software rasterisers pay for both sides of one.
#define BL_LIGHT_FUNCTION                                                                   \
    "vec3 lightAt(vec4 pos, vec4 color, vec4 spot, vec4 params, vec3 p, vec3 n) {\n"      \
    "    vec3 d = pos.xyz - p * pos.w;\n"                                                 \
    "    float dist2 = max(dot(d, d), 1e-8);\n"                                           \
    "    vec3 toLight = d * inversesqrt(dist2);\n"                                        \
    "    float att = clamp(1.0 - dist2 * params.x, 0.0, 1.0);\n"                          \
    "    float cone = clamp(dot(-toLight, spot.xyz) * params.y + params.z, 0.0, 1.0);\n"  \
    "    return color.rgb * (max(dot(n, toLight), 0.0) * att * att * (cone * cone * (3.0 - 2.0 * cone)));\n" \
    "}\n"

// The surface programs are compiled per feature set: the text below follows
// "#version 330 core" and a block of defines (LIT, TEXTURED, SUN, SPECULAR,
// VERTEX_HIGHLIGHT, REFLECTION, FOG_MODE 0-3, PIXEL_LIGHTS 0-8, VERTEX_LIGHTS 0-4).
// SPECULAR is the sun's highlight per pixel; VERTEX_HIGHLIGHT the same formula per
// vertex, for rough surfaces at the cheaper levels (LIT and SUN come with either). Software rasterisers
// run both sides of a branch, so features a material does not use must not be in its
// program at all.
const char* const kSurfaceVertex =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in vec2 aUv;\n"
    "uniform mat4 uModel;\n"
    "uniform mat3 uNormalMatrix;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec4 uUvST;\n"
    "uniform vec4 uColor;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec4 vColor;\n"
    "#ifdef TEXTURED\n"
    "out vec2 vUv;\n"
    "#endif\n"
    "#if defined(LIT) && VERTEX_LIGHTS > 0\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec4 uVLPos[VERTEX_LIGHTS];\n"
    "uniform vec4 uVLColor[VERTEX_LIGHTS];\n"
    "uniform vec4 uVLSpot[VERTEX_LIGHTS];\n"
    "uniform vec4 uVLParams[VERTEX_LIGHTS];\n"
    "out vec3 vVertexLight;\n"
    BL_LIGHT_FUNCTION
    "#endif\n"
    "#ifdef VERTEX_HIGHLIGHT\n"
    "uniform vec3 uCameraPos;\n"
    "uniform vec3 uSunDir;\n"
    "uniform vec3 uSunColor;\n"
    "uniform vec2 uHighlight;\n"  // power, strength
    "out vec3 vHighlight;\n"
    "#endif\n"
    "void main() {\n"
    "    vec4 w = uModel * vec4(aPosition, 1.0);\n"
    "    vWorld = w.xyz;\n"
    "    vNormal = normalize(uNormalMatrix * aNormal);\n"
    // Constant across the surface, so it is as exact here as per pixel and costs nothing there.
    "    vColor = aColor * uColor;\n"
    "#ifdef TEXTURED\n"
    "    vUv = aUv * uUvST.xy + uUvST.zw;\n"
    "#endif\n"
    "#if defined(LIT) && VERTEX_LIGHTS > 0\n"
    "    vec3 vl = uAmbient;\n"
    "    for (int i = 0; i < VERTEX_LIGHTS; ++i) vl += lightAt(uVLPos[i], uVLColor[i], uVLSpot[i], uVLParams[i], w.xyz, vNormal);\n"
    "    vVertexLight = vl;\n"
    "#endif\n"
    "#ifdef VERTEX_HIGHLIGHT\n"
    "    vec3 h = normalize(normalize(uCameraPos - w.xyz) - uSunDir);\n"
    "    float facing = float(dot(vNormal, -uSunDir) > 0.0);\n"
    "    vHighlight = uSunColor * (pow(max(dot(vNormal, h), 0.0), uHighlight.x) * uHighlight.y * facing);\n"
    "#endif\n"
    "    gl_Position = uViewProj * w;\n"
    "}\n";

// Per pixel: everything that is constant for a draw (fog ramps, highlight power, the sky's
// exponent) arrives worked out, and the view direction and the fog share one distance.
const char* const kSurfaceFragment =
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec4 vColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform vec3 uCameraPos;\n"
    "out vec4 fragColor;\n"
    "#ifdef TEXTURED\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uTex;\n"
    "#endif\n"
    "#ifdef LIT\n"
    "#if VERTEX_LIGHTS > 0\n"
    "in vec3 vVertexLight;\n"  // with the ambient light
    "#else\n"
    "uniform vec3 uAmbient;\n"
    "#endif\n"
    "#ifdef SUN\n"
    "uniform vec3 uSunDir;\n"
    "uniform vec3 uSunColor;\n"
    "#endif\n"
    "#ifdef SPECULAR\n"
    "uniform vec2 uHighlight;\n"  // power, strength
    "#endif\n"
    "#ifdef VERTEX_HIGHLIGHT\n"
    "in vec3 vHighlight;\n"
    "#endif\n"
    "#ifdef REFLECTION\n"
    "uniform float uReflection;\n"
    "uniform vec3 uSkyTop;\n"
    "uniform vec3 uSkyHorizon;\n"
    "uniform vec3 uSkyBottom;\n"
    "uniform float uSkyPower;\n"  // 1 / exponent
    "vec3 sky(vec3 d) {\n"        // d: a unit direction
    "    return mix(uSkyHorizon, d.y >= 0.0 ? uSkyTop : uSkyBottom, pow(abs(d.y), uSkyPower));\n"
    "}\n"
    "#endif\n"
    "#if PIXEL_LIGHTS > 0\n"
    "uniform vec4 uPLPos[PIXEL_LIGHTS];\n"
    "uniform vec4 uPLColor[PIXEL_LIGHTS];\n"
    "uniform vec4 uPLSpot[PIXEL_LIGHTS];\n"
    "uniform vec4 uPLParams[PIXEL_LIGHTS];\n"
    BL_LIGHT_FUNCTION
    "#endif\n"
    "#endif\n"
    "#if FOG_MODE > 0\n"
    // Linear: x, y with clear = dist * x + y; exponential ones: z = density.
    "uniform vec3 uFogParams;\n"
    "uniform vec3 uFogColor;\n"
    "float fogFactor(float dist) {\n"
    "#if FOG_MODE == 1\n"
    "    return clamp(dist * uFogParams.x + uFogParams.y, 0.0, 1.0);\n"
    "#elif FOG_MODE == 2\n"
    "    return clamp(exp(-uFogParams.z * dist), 0.0, 1.0);\n"
    "#else\n"
    "    float x = uFogParams.z * dist;\n"
    "    return clamp(exp(-x * x), 0.0, 1.0);\n"
    "#endif\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "    vec4 base = vColor;\n"
    "#ifdef TEXTURED\n"
    "    base *= texture(uTex, vUv);\n"
    "#endif\n"
    "    vec3 rgb = base.rgb;\n"
    "#if FOG_MODE > 0 || (defined(LIT) && (defined(SPECULAR) || defined(REFLECTION)))\n"
    "    vec3 toCamera = uCameraPos - vWorld;\n"
    "    float cameraDistance = length(toCamera);\n"
    "#endif\n"
    "#ifdef LIT\n"
    "    vec3 n = normalize(vNormal);\n"
    "    if (!gl_FrontFacing) n = -n;\n"
    "#if VERTEX_LIGHTS > 0\n"
    "    vec3 light = vVertexLight;\n"
    "#else\n"
    "    vec3 light = uAmbient;\n"
    "#endif\n"
    "#ifdef SUN\n"
    "    float sun = max(dot(n, -uSunDir), 0.0);\n"
    "    light += uSunColor * sun;\n"
    "#endif\n"
    "#if PIXEL_LIGHTS > 0\n"
    "    for (int i = 0; i < PIXEL_LIGHTS; ++i) light += lightAt(uPLPos[i], uPLColor[i], uPLSpot[i], uPLParams[i], vWorld, n);\n"
    "#endif\n"
    "    rgb *= light;\n"
    "#ifdef VERTEX_HIGHLIGHT\n"
    "    rgb += vHighlight;\n"
    "#endif\n"
    "#if defined(SPECULAR) || defined(REFLECTION)\n"
    "    vec3 v = toCamera / max(cameraDistance, 1e-6);\n"
    "#endif\n"
    "#if defined(SPECULAR) && defined(SUN)\n"
    "    vec3 h = normalize(v - uSunDir);\n"
    "    rgb += uSunColor * (pow(max(dot(n, h), 0.0), uHighlight.x) * uHighlight.y * float(sun > 0.0));\n"
    "#endif\n"
    "#ifdef REFLECTION\n"
    "    rgb = mix(rgb, sky(reflect(-v, n)), uReflection);\n"
    "#endif\n"
    "#endif\n"
    "    rgb += uEmission;\n"
    "#if FOG_MODE > 0\n"
    "    rgb = mix(uFogColor, rgb, fogFactor(cameraDistance));\n"
    "#endif\n"
    "    fragColor = vec4(rgb, base.a);\n"
    "}\n";

// The sky is a dome of directions around the camera drawn at the far plane; its
// gradient is worked out per vertex (the dome is fine enough that this matches the
// per-direction gradient to well within a step of colour), so each pixel only
// interpolates.
const char* const kSkyVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aDirection;\n"
    "uniform mat4 uViewProjRotation;\n"
    "uniform vec3 uSkyTop;\n"
    "uniform vec3 uSkyHorizon;\n"
    "uniform vec3 uSkyBottom;\n"
    "uniform float uSkyExponent;\n"
    "out vec3 vColor;\n"
    "void main() {\n"
    "    float y = aDirection.y;\n"
    "    float e = 1.0 / max(uSkyExponent, 0.01);\n"
    "    vColor = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, e)) : mix(uSkyHorizon, uSkyBottom, pow(-y, e));\n"
    "    vec4 p = uViewProjRotation * vec4(aDirection, 0.0);\n"
    "    gl_Position = p.xyww;\n"
    "}\n";

const char* const kSkyFragment =
    "#version 330 core\n"
    "in vec3 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(vColor, 1.0); }\n";

const char* const kFullscreenVertex =
    "#version 330 core\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    vUv = p;\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Four bilinear taps cover the 4x4 source pixels behind each quarter-resolution pixel.
const char* const kBrightFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uSource;\n"
    "uniform vec2 uTexel;\n"
    "uniform float uThreshold;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb\n"
    "           + texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;\n"
    "    c *= 0.25;\n"
    "    float peak = max(c.r, max(c.g, c.b));\n"
    "    float keep = max(peak - uThreshold, 0.0) / max(1.0 - uThreshold, 1e-3);\n"
    "    fragColor = vec4(c * (keep / max(peak, 1e-4)), 1.0);\n"
    "}\n";

// One 3x3 pass of bilinear taps 1.5 texels apart: a soft 6x6 footprint.
const char* const kBlurFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uSource;\n"
    "uniform vec2 uTexel;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec3 c = vec3(0.0);\n"
    "    float total = 0.0;\n"
    "    for (int y = -1; y <= 1; ++y)\n"
    "        for (int x = -1; x <= 1; ++x) {\n"
    "            float w = (x == 0 ? 2.0 : 1.0) * (y == 0 ? 2.0 : 1.0);\n"
    "            c += texture(uSource, vUv + uTexel * vec2(float(x), float(y)) * 1.5).rgb * w;\n"
    "            total += w;\n"
    "        }\n"
    "    fragColor = vec4(c / total, 1.0);\n"
    "}\n";

const char* const kCompositeFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uScene;\n"
    "uniform sampler2D uBloom;\n"
    "uniform float uBloomIntensity;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = vec4(texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity, 1.0);\n"
    "}\n";

// The smaller 3D picture stretched over the window.
const char* const kUpscaleFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "uniform sampler2D uScene;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);\n"
    "}\n";

// Each sprite vertex carries its position (NDC) and uv; the visibility of the source is
// measured from the depth buffer in the vertex shader, so nothing waits for a read-back.
const char* const kFlareVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform sampler2D uDepth;\n"
    "uniform vec2 uSourceUv;\n"
    "uniform float uSourceDepth;\n"
    "uniform vec2 uTexel;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    float seen = 0.0;\n"
    "    for (int y = -1; y <= 1; ++y)\n"
    "        for (int x = -1; x <= 1; ++x) {\n"
    "            float d = textureLod(uDepth, uSourceUv + uTexel * vec2(float(x), float(y)) * 2.0, 0.0).r;\n"
    "            seen += d >= uSourceDepth ? 1.0 : 0.0;\n"
    "        }\n"
    "    vUv = aUv;\n"
    "    vColor = aColor * (seen / 9.0);\n"
    "    gl_Position = vec4(aPosition, 0.0, 1.0);\n"
    "}\n";

const char* const kFlareFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTex;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = vec4(vColor.rgb * (texture(uTex, vUv).a * vColor.a), 1.0);\n"
    "}\n";

const char* const kUiVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform vec2 uTarget;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    gl_Position = vec4(aPosition.x / uTarget.x * 2.0 - 1.0, 1.0 - aPosition.y / uTarget.y * 2.0, 0.0, 1.0);\n"
    "}\n";

const char* const kUiFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTex;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = texture(uTex, vUv) * vColor;\n"
    "}\n";

// Plain-colour interface batches: no texture to sample.
const char* const kUiPlainFragment =
    "#version 330 core\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = vColor;\n"
    "}\n";

#undef BL_LIGHT_FUNCTION

}  // namespace engine::gl::shaders
