// The GL side of the renderer: executes a FramePlan, runs the post effects and draws
// the interface. Everything that decides what to draw lives in RenderQueue.cpp.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/LightRecord.h"
#include "engine/render/MipChain.h"
#include "engine/render/Quality.h"
#include "engine/render/ResolutionScale.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"
#include "engine/ui/DrawList.h"

namespace engine {
namespace {

// The GL copy of one Mesh, filed in `meshes` under the mesh's id. version is the Mesh version the
// buffers were filled from, and lastUsed is the frame of the last draw, which evict() looks at. A
// vao of 0 means that nothing has been created yet.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// The GL copy of one Texture. minFilter is remembered beside the version because it also depends
// on the quality level's mipmap switch, which can change while the Texture's version stays the
// same.
struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    GLint minFilter = 0;
};

// The GL copy of an interface image, filed under the image's address. The weak pointer does not
// keep the image alive; it tells whether the address still belongs to the image that was uploaded.
struct UiTexture {
    std::weak_ptr<const ui::UiImage> image;
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// An offscreen framebuffer with its colour texture and, for the scene, a depth texture. Names of 0
// mean absent: releaseTarget puts a target back into that state and ensureTarget fills it again.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// Counted in rendered frames, so about ten seconds at 60 frames a second.
constexpr uint64_t kEvictAfterFrames = 600;
constexpr float kBloomThreshold = 0.9f;
constexpr float kBloomIntensity = 0.7f;

// With a buffer bound, GL takes the pointer argument of attribute and indexed draw calls as a byte
// offset into that buffer.
const void* offsetPtr(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Describes RenderVertex to the vertex array that is bound, reading from the buffer bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound first. Locations 0 to 3 are position,
// normal, colour and uv, and must agree with the inputs of the surface vertex shader.
void surfaceAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(RenderVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(RenderVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(RenderVertex, uv)));
}

// One corner of a flare's quad. Its position is in units where the window spans -1 to 1, as
// drawFlares computes it.
struct FlareVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// The flat counterpart of surfaceAttributes, shared by interface and flare vertices: location 0 is
// the position, 1 the uv and 2 the colour. It needs the same two bindings beforehand. The offsets
// are passed in because the two vertex structs are separate types.
void spriteAttributes(GLsizei stride, size_t posOffset, size_t uvOffset, size_t colorOffset) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(posOffset));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(uvOffset));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(colorOffset));
}

// Gathers vertex i from the mesh's separate arrays. An array of normals, colours or uvs whose
// length differs from the vertex count is ignored as a whole, and RenderVertex's defaults stand
// in: an upward normal, white, and uv (0, 0).
RenderVertex meshVertex(const Mesh& m, size_t i) {
    RenderVertex v;
    v.position = m.positions()[i];
    if (m.normals().size() == m.vertexCount()) v.normal = m.normals()[i];
    if (m.colors().size() == m.vertexCount()) {
        const Color& c = m.colors()[i];
        v.color = {c.r, c.g, c.b, c.a};
    }
    if (m.uvs().size() == m.vertexCount()) v.uv = m.uvs()[i];
    return v;
}

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Which features a surface program is compiled with.
struct SurfaceKey {
    // Each field changes the shader source made by defines(), so a new field must be added to
    // bits() too; otherwise two different variants would share one program.
    bool lit = false, textured = false, sun = false, specular = false, reflection = false;
    bool vertexHighlight = false;
    int fogMode = 0, pixelLights = 0, vertexLights = 0;

    // Packs the key into one integer for the `surfaces` map. The fog mode has bits 5 to 7 and the
    // light counts four bits each from 8 and 12, so a count above 15 would spill into its
    // neighbour. Lit and textured with fog mode 1 and 2 pixel lights gives 1 + 2 + 32 + 512 = 547.
    uint32_t bits() const {
        return static_cast<uint32_t>(lit) | static_cast<uint32_t>(textured) << 1 | static_cast<uint32_t>(sun) << 2 |
               static_cast<uint32_t>(specular) << 3 | static_cast<uint32_t>(reflection) << 4 |
               static_cast<uint32_t>(fogMode) << 5 | static_cast<uint32_t>(pixelLights) << 8 |
               static_cast<uint32_t>(vertexLights) << 12 | static_cast<uint32_t>(vertexHighlight) << 16;
    }
    // Builds the text put in front of both shader sources. GLSL wants #version before everything
    // else, so it leads here. The switches are either defined or absent, while the three numbers
    // are defined even when they are 0.
    std::string defines() const {
        std::string d = "#version 330 core\n";
        if (lit) d += "#define LIT\n";
        if (textured) d += "#define TEXTURED\n";
        if (sun) d += "#define SUN\n";
        if (specular) d += "#define SPECULAR\n";
        if (vertexHighlight) d += "#define VERTEX_HIGHLIGHT\n";
        if (reflection) d += "#define REFLECTION\n";
        d += "#define FOG_MODE " + std::to_string(fogMode) + "\n";
        d += "#define PIXEL_LIGHTS " + std::to_string(pixelLights) + "\n";
        d += "#define VERTEX_LIGHTS " + std::to_string(vertexLights) + "\n";
        return d;
    }
};

// One compiled surface variant with its uniform locations. A location is -1 when the variant does
// not use that uniform, and GL ignores writes to -1, so most uniforms are set without asking which
// features are compiled in.
struct SurfaceProgram {
    gl::Program program;
    GLint model, normalMatrix, viewProj, uvST, vlPos, vlColor, vlSpot, vlParams;
    GLint color, emission, tex, reflection, highlight, cameraPos, ambient, sunDir, sunColor;
    GLint plPos, plColor, plSpot, plParams, fogParams, fogColor;
    GLint skyTop, skyHorizon, skyBottom, skyPower;
    uint64_t passSerial = 0;  // the pass whose uniforms it holds
};

}  // namespace

struct Renderer::Impl {
    gl::Program sky, bright, blur, composite, upscale, flare, ui, uiPlain;
    std::unordered_map<uint32_t, std::unique_ptr<SurfaceProgram>> surfaces;
    SurfaceProgram* current = nullptr;  // the surface program in use
    uint64_t passSerial = 0;
    const CameraPass* pass = nullptr;
    const RenderLook* look = nullptr;
    const FramePlan* plan = nullptr;

    GLuint emptyVao = 0;
    GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
    GLsizei skyIndexCount = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint flareVao = 0, flareVbo = 0;
    GLuint white = 0;
    TexturePtr flareTexture;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<const ui::UiImage*, UiTexture> uiTextures;
    Target scene, bloomA, bloomB;

    uint64_t frame = 0;
    FrameCounters counters;
    ResolutionScale resolution;
    int lastWidth = 0, lastHeight = 0;
    std::string description;
    bool software = false;
    bool warnedNoCamera = false;
    bool reportedGlError = false;
    // Interface faults seen in the last frame: each is logged when it appears, not every frame.
    std::vector<std::string> overlayFaults, overlayFaultsNow;

    // Per-pass draw state.
    const Material* currentMaterial = nullptr;
    bool currentPixelLights = true;
    bool modelIsIdentity = false;
    // -1 means unknown, so the next setCull() calls GL whichever state it wants.
    int cullState = -1;
    bool mipmaps = true;

    // Frees the GL objects, after which the Program members free their own, so the context must
    // still be current. This also runs when init() gave up half way: names not generated by then
    // are 0, which GL ignores on deletion.
    ~Impl() {
        for (auto& [id, m] : meshes) release(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [p, t] : uiTextures) glDeleteTextures(1, &t.id);
        releaseTarget(scene);
        releaseTarget(bloomA);
        releaseTarget(bloomB);
        GLuint vaos[] = {emptyVao, streamVao, uiVao, flareVao, skyVao};
        glDeleteVertexArrays(5, vaos);
        GLuint bufs[] = {streamVbo, streamIbo, uiVbo, uiIbo, flareVbo, skyVbo, skyIbo};
        glDeleteBuffers(7, bufs);
        glDeleteTextures(1, &white);
    }

    static void release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint b[] = {m.vbo, m.ibo};
        glDeleteBuffers(2, b);
    }
    // Resetting to {} makes ensureTarget see an absent target instead of names that GL has already
    // deleted.
    static void releaseTarget(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteTextures(1, &t.depth);
        t = {};
    }

    // Compiles the programs, creates the vertex arrays and buffers, and sets the sampler units
    // that stay fixed. When it returns false, create() destroys the half-built renderer, which
    // frees whatever exists by then.
    bool init(std::string* error) {
        // epoxy gives the version as major * 10 + minor, so 3.3 is 33, and a 3.1 context reports
        // 31, which the message splits again.
        if (epoxy_gl_version() < 33) {
            if (error) *error = "OpenGL 3.3 is needed; the context offers " + std::to_string(epoxy_gl_version() / 10) +
                                "." + std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        // glGetString can return null, and a std::string must not be built from null, so a
        // question mark stands in.
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        description = std::string(renderer ? renderer : "?") + "; " + (version ? version : "?");
        software = description.find("llvmpipe") != std::string::npos ||
                   description.find("softpipe") != std::string::npos || description.find("SWR") != std::string::npos;

        namespace s = gl::shaders;
        // The plainest and the fullest surface programs, so a broken driver shows at once.
        SurfaceKey full;
        full.lit = full.textured = full.sun = full.specular = full.vertexHighlight = full.reflection = true;
        full.fogMode = 3;
        full.pixelLights = kMaxPixelLights;
        full.vertexLights = kMaxVertexLights;
        // The chain stops at the first failure, so `error` names the program that failed and no
        // later one overwrites it.
        if (!surfaceFor(SurfaceKey{}, error) || !surfaceFor(full, error) ||
            !sky.build("sky", s::kSkyVertex, s::kSkyFragment, error) ||
            !bright.build("bright", s::kFullscreenVertex, s::kBrightFragment, error) ||
            !blur.build("blur", s::kFullscreenVertex, s::kBlurFragment, error) ||
            !composite.build("composite", s::kFullscreenVertex, s::kCompositeFragment, error) ||
            !upscale.build("upscale", s::kFullscreenVertex, s::kUpscaleFragment, error) ||
            !flare.build("flare", s::kFlareVertex, s::kFlareFragment, error) ||
            !ui.build("interface", s::kUiVertex, s::kUiFragment, error) ||
            !uiPlain.build("plain interface", s::kUiVertex, s::kUiPlainFragment, error))
            return false;

        // The core profile refuses to draw without a vertex array bound, even when no attributes
        // are read, as in fullscreen().
        glGenVertexArrays(1, &emptyVao);
        buildSkyDome();

        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glGenBuffers(1, &streamIbo);
        // The vertex array remembers its index buffer and where each attribute comes from, so
        // binding streamVao is enough to draw later. It does not remember the GL_ARRAY_BUFFER
        // binding, which is why uploads bind the vertex buffer again.
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        surfaceAttributes();

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        spriteAttributes(sizeof(ui::UiVertex), offsetof(ui::UiVertex, position), offsetof(ui::UiVertex, uv),
                         offsetof(ui::UiVertex, color));

        glGenVertexArrays(1, &flareVao);
        glGenBuffers(1, &flareVbo);
        glBindVertexArray(flareVao);
        glBindBuffer(GL_ARRAY_BUFFER, flareVbo);
        spriteAttributes(sizeof(FlareVertex), offsetof(FlareVertex, position), offsetof(FlareVertex, uv),
                         offsetof(FlareVertex, color));
        glBindVertexArray(0);

        // Bound where a material has no texture. The minification filter has to be set, since GL's
        // default expects mipmaps and a texture without them would count as incomplete.
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        flareTexture = makeSoftDisc(64, 0.1f);
        // Sampler units belong to the program and last until it is linked again, so setting them
        // once is enough. glUniform acts on the program in use, hence each use() before its calls.
        ui.use();
        glUniform1i(glGetUniformLocation(ui.id(), "uTex"), 0);
        flare.use();
        glUniform1i(glGetUniformLocation(flare.id(), "uDepth"), 0);
        glUniform1i(glGetUniformLocation(flare.id(), "uTex"), 1);
        upscale.use();
        glUniform1i(glGetUniformLocation(upscale.id(), "uScene"), 0);
        composite.use();
        glUniform1i(glGetUniformLocation(composite.id(), "uScene"), 0);
        glUniform1i(glGetUniformLocation(composite.id(), "uBloom"), 1);
        glUseProgram(0);

        // GL keeps an error until it is asked for, so this one check covers the set-up calls
        // above.
        GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            if (error) *error = "GL error " + std::to_string(err) + " while setting up the renderer";
            return false;
        }
        return true;
    }

    // Returns the program for a key, compiling it on the first request, or null when it does not
    // build. Programs stay in `surfaces` until the renderer goes, and the map holds them by
    // unique_ptr, so pointers such as `current` survive when the map grows.
    SurfaceProgram* surfaceFor(const SurfaceKey& key, std::string* error = nullptr) {
        auto& slot = surfaces[key.bits()];
        if (slot) return slot.get();
        auto sp = std::make_unique<SurfaceProgram>();
        const std::string defines = key.defines();
        const std::string vs = defines + gl::shaders::kSurfaceVertex;
        const std::string fs = defines + gl::shaders::kSurfaceFragment;
        std::string why;
        if (!sp->program.build("surface", vs.c_str(), fs.c_str(), &why)) {
            log::error("renderer: " + why);
            if (error) *error = why;
            surfaces.erase(key.bits());
            return nullptr;
        }
        const GLuint p = sp->program.id();
        auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
        sp->model = u("uModel");
        sp->normalMatrix = u("uNormalMatrix");
        sp->viewProj = u("uViewProj");
        sp->uvST = u("uUvST");
        sp->vlPos = u("uVLPos");
        sp->vlColor = u("uVLColor");
        sp->vlSpot = u("uVLSpot");
        sp->vlParams = u("uVLParams");
        sp->color = u("uColor");
        sp->emission = u("uEmission");
        sp->tex = u("uTex");
        sp->reflection = u("uReflection");
        sp->highlight = u("uHighlight");
        sp->cameraPos = u("uCameraPos");
        sp->ambient = u("uAmbient");
        sp->sunDir = u("uSunDir");
        sp->sunColor = u("uSunColor");
        sp->plPos = u("uPLPos");
        sp->plColor = u("uPLColor");
        sp->plSpot = u("uPLSpot");
        sp->plParams = u("uPLParams");
        sp->fogParams = u("uFogParams");
        sp->fogColor = u("uFogColor");
        sp->skyTop = u("uSkyTop");
        sp->skyHorizon = u("uSkyHorizon");
        sp->skyBottom = u("uSkyBottom");
        sp->skyPower = u("uSkyPower");
        // The sampler can only be set on the program in use. The new program stays bound in GL
        // although `current` is not updated here, so useSurface fetches both its variants before
        // it switches to the one it wants.
        sp->program.use();
        glUniform1i(sp->tex, 0);
        slot = std::move(sp);
        return slot.get();
    }

    // Unit directions in rings of elevation (closer together near the horizon, where the
    // gradient changes fastest) and segments of azimuth.
    void buildSkyDome() {
        // 32 rings need 33 rows of vertices, from straight down to straight up. 32 segments need
        // 33 columns, the last repeating the first after a full turn, so the index pattern needs
        // no wrap-around. That makes 33 * 33 = 1089 directions and 32 * 32 * 2 = 2048 triangles.
        constexpr int kRings = 32, kSegments = 32;
        std::vector<glm::vec3> dirs;
        for (int r = 0; r <= kRings; ++r) {
            const float t = static_cast<float>(r) / kRings * 2.0f - 1.0f;  // -1..1
            // Half of the angle grows with t and half with t squared, its sign kept, so the steps
            // are smallest around 0. t = 0.5 gives 33.75 degrees instead of an even 45, while t =
            // 1 still reaches 90.
            const float elevation = t * std::abs(t) * 0.5f * 3.14159265f * 0.5f + t * 0.5f * 3.14159265f * 0.5f;
            for (int sgm = 0; sgm <= kSegments; ++sgm) {
                const float az = static_cast<float>(sgm) / kSegments * 2.0f * 3.14159265f;
                dirs.emplace_back(std::cos(elevation) * std::sin(az), std::sin(elevation), std::cos(elevation) * std::cos(az));
            }
        }
        std::vector<uint32_t> idx;
        const uint32_t row = kSegments + 1;
        for (uint32_t r = 0; r < kRings; ++r)
            for (uint32_t sgm = 0; sgm < kSegments; ++sgm) {
                // The cell's lower corner; a + row lies straight above it. The winding does not
                // matter, as drawSky turns culling off.
                const uint32_t a = r * row + sgm;
                for (uint32_t k : {a, a + row, a + 1, a + 1, a + row, a + row + 1}) idx.push_back(k);
            }
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glGenBuffers(1, &skyIbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(glm::vec3)), dirs.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glBindVertexArray(0);
        skyIndexCount = static_cast<GLsizei>(idx.size());
    }

    // ---- resources -----------------------------------------------------------------

    GpuMesh& meshFor(const Mesh& mesh) {
        // A mesh seen for the first time gets an empty entry, whose vao of 0 leads to the creation
        // branch. lastUsed is set before the early return, so a mesh that is drawn but never
        // changes is not evicted.
        GpuMesh& g = meshes[mesh.id()];
        g.lastUsed = frame;
        if (g.vao && g.version == mesh.version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            surfaceAttributes();
        } else {
            // The index buffer comes with the vertex array, but GL_ARRAY_BUFFER is separate state
            // and must be bound for the upload below.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        std::vector<RenderVertex> verts;
        verts.reserve(mesh.vertexCount());
        for (size_t i = 0; i < mesh.vertexCount(); ++i) verts.push_back(meshVertex(mesh, i));
        const GLenum usage = mesh.dynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(RenderVertex)), verts.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                     mesh.indices().data(), usage);
        g.version = mesh.version();
        return g;
    }

    // Mipmapped filtering is chosen only for trilinear textures, because textureFor uploads the
    // smaller levels just for those, and GL treats a mipmapped texture with missing levels as
    // incomplete. When the quality level has mipmaps off, trilinear falls back to linear.
    static GLint minFilterFor(const Texture& t, bool allowMipmaps) {
        switch (t.filter()) {
            case TextureFilter::Point: return GL_NEAREST;
            case TextureFilter::Bilinear: return GL_LINEAR;
            case TextureFilter::Trilinear: return allowMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        }
        return GL_LINEAR;
    }

    // Returns the GL name for a texture, uploading it when needed. An upload binds to whichever
    // texture unit is active, so callers select the unit first. They also bind the result
    // themselves, since a texture that is up to date is returned without being bound.
    GLuint textureFor(const Texture& t) {
        if (t.empty()) return white;
        GpuTexture& g = textures[t.id()];
        g.lastUsed = frame;
        const GLint minFilter = minFilterFor(t, mipmaps);
        if (g.id && g.version == t.version() && g.minFilter == minFilter) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // When only the quality level's mipmap switch has flipped, the version is unchanged and a
        // trilinear texture already has its smaller levels, so setting the minification filter
        // further down is enough.
        if (g.version != t.version()) {
            // Our textures keep rows top to bottom with uv (0,0) at the bottom-left, and GL
            // starts at the bottom row: upload the rows in reverse.
            const size_t row = static_cast<size_t>(t.width()) * 4u;
            std::vector<uint8_t> flipped(t.pixels().size());
            for (int y = 0; y < t.height(); ++y)
                std::copy_n(t.pixels().begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                            flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(t.height() - 1 - y)));
            // The rows are packed without padding, whatever alignment other code has left set.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
            if (t.filter() == TextureFilter::Trilinear) {
                // Level 0 is the full picture uploaded above. The chain is built from the flipped
                // rows, so all levels have the same way up.
                GLint level = 1;
                for (const MipLevel& m : mipChain(t.width(), t.height(), flipped))
                    glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                 m.rgba.data());
            }
            const GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                            t.filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        g.version = t.version();
        g.minFilter = minFilter;
        return g.id;
    }

    // Null when the image is malformed.
    GLuint uiTextureFor(const std::shared_ptr<const ui::UiImage>& image) {
        // Comparing the byte count with the size keeps glTexImage2D from reading past the end of
        // the pixels. The 0 returned here makes drawList skip the batch.
        if (!image || image->width <= 0 || image->height <= 0 ||
            image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4u)
            return 0;
        UiTexture& u = uiTextures[image.get()];
        u.lastUsed = frame;
        // A different image at the address of one that died needs its own upload.
        const bool same = !u.image.expired() && u.image.lock() == image;
        // If another image now lives at this address, the GL name is reused and its contents are
        // replaced below.
        if (u.id && same && u.version == image->version) return u.id;
        if (!u.id) glGenTextures(1, &u.id);
        glBindTexture(GL_TEXTURE_2D, u.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Interface images go up as they are: uv (0,0) is their first (top) row.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        u.image = image;
        u.version = image->version;
        return u.id;
    }

    // Works only on every 120th frame. A mesh last drawn in frame 100 counts as stale from frame
    // 701 and is freed in frame 720, the next multiple of 120. If it is drawn again later, meshFor
    // uploads it afresh, and textureFor does the same for textures.
    void evict() {
        if (frame % 120 != 0) return;
        auto stale = [this](uint64_t lastUsed) { return lastUsed + kEvictAfterFrames < frame; };
        for (auto it = meshes.begin(); it != meshes.end();)
            if (stale(it->second.lastUsed)) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        for (auto it = textures.begin(); it != textures.end();)
            if (stale(it->second.lastUsed)) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        // An interface texture also goes once its image has died, without waiting for the 600
        // frames, since that image cannot be drawn again.
        for (auto it = uiTextures.begin(); it != uiTextures.end();)
            if (stale(it->second.lastUsed) || it->second.image.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = uiTextures.erase(it);
            } else {
                ++it;
            }
    }

    // Keeps a target whose size already fits and rebuilds it otherwise. Creation leaves the new
    // framebuffer bound, an early return binds nothing and a failure binds the window's, so
    // callers bind what they need afterwards. Both sizes must be at least 1, which render() and
    // postProcess() ensure.
    bool ensureTarget(Target& t, int w, int h, bool withDepth) {
        if (t.fbo && t.width == w && t.height == h) return true;
        releaseTarget(t);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering blends neighbouring pixels when the picture is resized, and clamping
        // keeps samples at the border from wrapping round to the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (withDepth) {
            // A texture rather than a renderbuffer, because drawFlares samples it. Nearest
            // filtering returns depths as stored, not averages across an edge.
            glGenTextures(1, &t.depth);
            glBindTexture(GL_TEXTURE_2D, t.depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
        }
        t.width = w;
        t.height = h;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::error("renderer: an offscreen target of " + std::to_string(w) + "x" + std::to_string(h) +
                       " is incomplete; drawing without post effects");
            releaseTarget(t);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        return true;
    }

    // ---- drawing -------------------------------------------------------------------

    void countDraw(GLsizei indexCount) {
        ++counters.drawCalls;
        counters.triangles += indexCount / 3;
    }

    // Skips the GL call when the state is already right. postProcess, drawFlares and drawList
    // change GL_CULL_FACE directly and leave cullState behind, so drawPass resets it to -1 before
    // its first draw.
    void setCull(bool on) {
        const int want = on ? 1 : 0;
        if (want == cullState) return;
        cullState = want;
        if (on)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
    }

    // 0 is no fog, and 1 to 3 follow the order of FogMode. The number becomes FOG_MODE in the
    // shader source, so the shaders must use the same numbering.
    int fogModeOf(const RenderLook& l) const {
        if (!l.fog) return 0;
        return l.fogMode == FogMode::Linear ? 1 : l.fogMode == FogMode::Exponential ? 2 : 3;
    }

    // Switches to the program for this material in the current pass, giving it the
    // pass's uniforms the first time it is used in the pass. Without pixel lights: the
    // program leaves the pass's per-pixel lights out (none reaches what is drawn).
    bool useSurface(const Material& m, bool pixelLights) {
        // Features that cannot show stay off, which keeps the number of programs down: an unlit
        // material has no light fields set, and both kinds of highlight need a sun in the pass. A
        // missing texture and an empty one both count as untextured.
        SurfaceKey key;
        key.lit = m.lit;
        key.textured = m.texture && !m.texture->empty();
        if (m.lit) {
            const SurfaceShading shading = surfaceShading(plan->quality, m.smoothness, m.reflection);
            key.sun = pass->lights.sun != nullptr;
            key.specular = key.sun && shading.highlight == Highlight::PerPixel;
            key.vertexHighlight = key.sun && shading.highlight == Highlight::PerVertex;
            key.reflection = shading.reflection;
            key.pixelLights = pixelLights ? pixelSlots() : 0;
            key.vertexLights = vertexSlots();
        }
        key.fogMode = fogModeOf(*look);
        if (key.lit && pixelSlots() > 0) {
            // Both programs, with and without the pixel lights, are made together, so that
            // something leaving every lamp's reach mid-race does not wait for a compile.
            SurfaceKey other = key;
            other.pixelLights = pixelLights ? 0 : pixelSlots();
            // The result is not needed yet, and a failure here is only logged. The program wanted
            // now is fetched next, and its failure is what the caller sees.
            surfaceFor(other);
        }
        SurfaceProgram* sp = surfaceFor(key);
        if (!sp) return false;
        // Uniform values belong to a program, so what was sent to the previous one does not count:
        // the model matrix must be sent again, and the pass's values too unless this program
        // already got them in this pass. passSerial is raised before a pass draws, so the initial
        // 0 of a new program does not match.
        if (sp != current) {
            sp->program.use();
            current = sp;
            modelIsIdentity = false;
            if (sp->passSerial != passSerial) {
                passUniforms(*sp);
                sp->passSerial = passSerial;
            }
        }
        return true;
    }

    // Light slots in the programs: what the quality level allows, as far as the scene
    // has lamps (and the lights forced to per-pixel). Fixed for a scene, so programs are
    // not rebuilt whenever a lamp comes into or out of view.
    int pixelSlots() const {
        // If the level allows 4 and the scene has 2 lamps, this gives 2; a pass with 3 lights to
        // shade per pixel then raises it to 3. kMaxPixelLights caps both numbers.
        const int allowed = std::min(std::clamp(plan->quality.pixelLights, 0, kMaxPixelLights), plan->lampCount);
        return std::max(allowed, static_cast<int>(std::min<size_t>(pass->lights.pixel.size(), kMaxPixelLights)));
    }
    int vertexSlots() const {
        // Lamps beyond the pixel slots are left for shading per vertex. 5 lamps with 2 pixel slots
        // leave 3, so a level that allows 2 vertex lights gets 2 slots.
        const int rest = std::max(0, plan->lampCount - pixelSlots());
        const int allowed = std::min(std::clamp(plan->quality.vertexLights, 0, kMaxVertexLights), rest);
        return std::max(allowed, static_cast<int>(std::min<size_t>(pass->lights.vertex.size(), kMaxVertexLights)));
    }

    // Sends the material's uniforms, texture and blend state, or nothing when the previous draw
    // had the same material and the same light choice. Materials are compared by address, so one
    // must not change between two draws of a pass. drawPass and drawSky clear currentMaterial
    // because they disturb this state. False means that no program could be built, and draw() then
    // drops the command.
    bool applyMaterial(const Material& m, bool pixelLights) {
        if (&m == currentMaterial && pixelLights == currentPixelLights) return true;
        if (!useSurface(m, pixelLights)) return false;
        currentMaterial = &m;
        currentPixelLights = pixelLights;
        SurfaceProgram& sp = *current;
        glUniform4f(sp.color, m.color.r, m.color.g, m.color.b, m.color.a);
        if (m.emission)
            glUniform3f(sp.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
        else
            glUniform3f(sp.emission, 0.0f, 0.0f, 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.texture && !m.texture->empty() ? textureFor(*m.texture) : white);
        glUniform4f(sp.uvST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        glUniform1f(sp.reflection, std::clamp(m.reflection, 0.0f, 1.0f));
        // The sun's highlight: its power and strength grow with smoothness.
        const float smooth = std::clamp(m.smoothness, 0.0f, 1.0f);
        // Smoothness 0 gives power 4 and strength 0, 0.5 gives 130 and 0.25, and 1 gives 256 and
        // 0.5.
        glUniform2f(sp.highlight, 4.0f + (256.0f - 4.0f) * smooth, smooth * 0.5f);
        const Color& fog = m.blend == BlendMode::Additive ? Color{0, 0, 0, 1} : look->fogColor;
        // Fogged glows fade to nothing rather than to the fog colour.
        glUniform3f(sp.fogColor, fog.r, fog.g, fog.b);
        switch (m.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                break;
            case BlendMode::Transparent:
                // Blended surfaces are tested against depth but do not write it, so one drawn in
                // front does not hide another drawn after it. The separate alpha factors add up
                // coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds the colour weighted by its alpha and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
                break;
        }
        return true;
    }

    // Draws one command, either a Mesh with its model matrix or, when mesh is null, a range of the
    // pass's streamed geometry, which is already in world space. The material goes first because
    // it decides which program the matrices are sent to.
    void draw(const DrawCommand& c) {
        if (c.indexCount == 0 || !applyMaterial(*c.material, c.pixelLit)) return;
        setCull(c.cullFaces);
        const auto count = static_cast<GLsizei>(c.indexCount);
        if (c.mesh) {
            GpuMesh& g = meshFor(*c.mesh);
            // meshFor binds the array only when it uploads, so it is bound here in either case.
            glBindVertexArray(g.vao);
            glUniformMatrix4fv(current->model, 1, GL_FALSE, &c.model[0][0]);
            // Normals need the inverse transpose, or a scale that differs by axis would tilt them
            // off the surface. A scale of 2 along x multiplies a normal's x by 0.5.
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(c.model)));
            glUniformMatrix3fv(current->normalMatrix, 1, GL_FALSE, &n[0][0]);
            modelIsIdentity = false;
        } else {
            glBindVertexArray(streamVao);
            // Streamed commands that follow each other share the identity matrices, which are sent
            // again only after a mesh or a change of program has replaced them.
            if (!modelIsIdentity) {
                const glm::mat4 id(1.0f);
                const glm::mat3 n(1.0f);
                glUniformMatrix4fv(current->model, 1, GL_FALSE, &id[0][0]);
                glUniformMatrix3fv(current->normalMatrix, 1, GL_FALSE, &n[0][0]);
                modelIsIdentity = true;
            }
        }
        // The start is given in bytes: firstIndex 6 becomes offset 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offsetPtr(c.firstIndex * sizeof(uint32_t)));
        countDraw(count);
    }

    // The camera's view, lights, fog and sky, for the program in use.
    void passUniforms(const SurfaceProgram& sp) {
        // Needs pass, look and plan to be set and sp to be the program in use. useSurface calls it
        // once per program and pass.
        const ViewSetup& v = pass->view;
        const RenderLook& l = *look;
        glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, &v.viewProjection[0][0]);
        glUniform3f(sp.cameraPos, v.position.x, v.position.y, v.position.z);
        glUniform3f(sp.ambient, l.ambientLight.r, l.ambientLight.g, l.ambientLight.b);
        // Without a sun these two keep their old values, which does no harm because useSurface
        // then picks a variant without SUN.
        if (const Light* sun = pass->lights.sun) {
            const glm::vec3 d = sun->transform().forward();
            const glm::vec3 c = rgb(sun->color) * sun->intensity();
            glUniform3f(sp.sunDir, d.x, d.y, d.z);
            glUniform3f(sp.sunColor, c.x, c.y, c.z);
        }
        // Every slot is written: slots without a light this frame get a black one.
        auto upload = [](const std::vector<const Light*>& lights, int slots, GLint posLoc, GLint colorLoc,
                         GLint spotLoc, GLint paramsLoc) {
            // The location is -1 in a variant compiled without these lights, such as the one
            // useSurface picks when pixelLights is false, so no light records are made for it.
            if (slots <= 0 || posLoc < 0) return;
            const size_t n = std::min(lights.size(), static_cast<size_t>(slots));
            std::array<glm::vec4, kMaxPixelLights> pos{}, col{}, spot{}, par{};  // zero: no light
            for (size_t i = 0; i < n; ++i) {
                const LightRecord r = lightRecord(*lights[i]);
                pos[i] = r.position;
                col[i] = r.color;
                spot[i] = r.spot;
                par[i] = r.params;
            }
            const auto count = static_cast<GLsizei>(slots);
            glUniform4fv(posLoc, count, &pos[0][0]);
            glUniform4fv(colorLoc, count, &col[0][0]);
            glUniform4fv(spotLoc, count, &spot[0][0]);
            glUniform4fv(paramsLoc, count, &par[0][0]);
        };
        upload(pass->lights.pixel, pixelSlots(), sp.plPos, sp.plColor, sp.plSpot, sp.plParams);
        upload(pass->lights.vertex, vertexSlots(), sp.vlPos, sp.vlColor, sp.vlSpot, sp.vlParams);
        // Linear fog as a ramp dist * x + y; a fog that ends before it starts is a step at
        // its start, as in RenderLook::fogFactor.
        const float fogEnd = std::max(l.fogEnd, l.fogStart + 1e-3f);
        // The ramp is (fogEnd - dist) / fogSpan, split into slope and offset. From 0 to 300, a
        // distance of 75 gives -0.25 + 1 = 0.75 of the surface colour. The third number is the
        // density for the exponential modes.
        const float fogSpan = fogEnd - l.fogStart;
        glUniform3f(sp.fogParams, -1.0f / fogSpan, fogEnd / fogSpan, l.fogDensity);
        glUniform3f(sp.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
        glUniform3f(sp.skyTop, l.skyTop.r, l.skyTop.g, l.skyTop.b);
        glUniform3f(sp.skyHorizon, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
        glUniform3f(sp.skyBottom, l.skyBottom.r, l.skyBottom.g, l.skyBottom.b);
        // The surface programs take the reciprocal, so an exponent of 2 arrives as 0.5, while
        // drawSky passes the exponent itself. The floor of 0.01 rules out a division by zero.
        glUniform1f(sp.skyPower, 1.0f / std::max(l.skyExponent, 0.01f));
    }

    void drawSky() {
        sky.use();
        const ViewSetup& v = pass->view;
        // Directions only: the camera's turn without its position.
        glm::mat4 rotation = v.view;
        // Column 3 holds the translation; without it the sky stays put when the camera moves.
        rotation[3] = glm::vec4(0, 0, 0, 1);
        const glm::mat4 vp = v.projection * rotation;
        const RenderLook& l = *look;
        glUniformMatrix4fv(sky.uniform("uViewProjRotation"), 1, GL_FALSE, &vp[0][0]);
        glUniform3f(sky.uniform("uSkyTop"), l.skyTop.r, l.skyTop.g, l.skyTop.b);
        glUniform3f(sky.uniform("uSkyHorizon"), l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
        glUniform3f(sky.uniform("uSkyBottom"), l.skyBottom.r, l.skyBottom.g, l.skyBottom.b);
        glUniform1f(sky.uniform("uSkyExponent"), l.skyExponent);
        glDisable(GL_BLEND);
        // The sky leaves the depth buffer as cleared, so transparent draws after it are tested
        // against real geometry only, and drawFlares can still read the far value where nothing
        // was drawn.
        glDepthMask(GL_FALSE);
        setCull(false);
        glBindVertexArray(skyVao);
        glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);
        countDraw(skyIndexCount);
        // Blend, depth and program changed under the surface state.
        current = nullptr;
        currentMaterial = nullptr;
    }

    // Draws one camera into the framebuffer that render() has bound. The parameters hide the
    // members of the same names until the assignments through `this` below, which hand them to the
    // helpers.
    void drawPass(const CameraPass& pass, const RenderLook& look) {
        const ViewSetup& v = pass.view;
        glViewport(v.x, v.y, v.width, v.height);
        // glClear ignores the viewport but obeys the scissor, so this is what keeps a camera's
        // clear inside its own rectangle. Depth writes must be on as well, or the depth clear
        // would have no effect.
        glScissor(v.x, v.y, v.width, v.height);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        switch (v.clear) {
            case CameraClear::Sky:
                glClearColor(look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor:
                glClearColor(v.background.r, v.background.g, v.background.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // Keeps the picture of the cameras drawn before and forgets their depth, so this
            // camera draws over them.
            case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClear::Nothing: break;
        }
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes too, so geometry exactly at the far plane still shows against the
        // cleared value of 1, which GL_LESS would reject.
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        // Our front faces wind clockwise; a mirrored picture turns every winding round.
        glFrontFace(v.mirrored ? GL_CCW : GL_CW);
        cullState = -1;

        if (!pass.geometry.indices.empty()) {
            // Each pass replaces the contents of the same stream buffers, so one pass must be
            // drawn completely before the next begins. The index upload reaches streamIbo through
            // the vertex array bound here.
            glBindVertexArray(streamVao);
            glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.geometry.vertices.size() * sizeof(RenderVertex)),
                         pass.geometry.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(pass.geometry.indices.size() * sizeof(uint32_t)),
                         pass.geometry.indices.data(), GL_STREAM_DRAW);
        }

        this->pass = &pass;
        this->look = &look;  // plan is set by render()
        ++passSerial;
        current = nullptr;
        currentMaterial = nullptr;
        // The order matters. Opaque surfaces fill the depth buffer and shadows go on top of them;
        // the sky follows, when pixels already covered can fail the depth test. Transparent
        // surfaces come last: they blend with what is behind them, and as they write no depth, a
        // later sky would paint over them.
        for (const DrawCommand& c : pass.opaque) draw(c);
        for (const DrawCommand& c : pass.shadows) draw(c);
        if (v.clear == CameraClear::Sky) drawSky();
        for (const DrawCommand& c : pass.transparent) draw(c);

        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void fullscreen() {
        // No buffer is read: the vertex shader has to make the three corners itself, as one
        // triangle over the whole viewport. Framebuffer, viewport, program and textures are up to
        // the caller.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        countDraw(3);
    }

    // Turns the offscreen scene into the window's picture. With bloom, the bright parts go into
    // the small bloomA, a blurred copy of that into bloomB, and composite joins bloomB with the
    // scene. Without bloom, or when a bloom target cannot be made, the scene is only resized.
    void postProcess(const FramePlan& plan, int width, int height, bool bloom) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        // A quarter of the size each way is a sixteenth of the pixels: 1280x720 gives 320x180. The
        // lower limit of 1 covers scenes under 4 pixels.
        const int bw = std::max(1, plan.width / 4), bh = std::max(1, plan.height / 4);
        if (bloom && ensureTarget(bloomA, bw, bh, false) && ensureTarget(bloomB, bw, bh, false)) {
            glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
            glViewport(0, 0, bw, bh);
            bright.use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, scene.color);
            glUniform1i(bright.uniform("uSource"), 0);
            // The texel size is that of the texture being read, here the full scene; the blur
            // below reads the small one and uses its size.
            glUniform2f(bright.uniform("uTexel"), 1.0f / static_cast<float>(plan.width),
                        1.0f / static_cast<float>(plan.height));
            glUniform1f(bright.uniform("uThreshold"), kBloomThreshold);
            fullscreen();
            // A pass must not sample the texture it draws into, hence a second target of the same
            // size.
            glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
            blur.use();
            glBindTexture(GL_TEXTURE_2D, bloomA.color);
            glUniform1i(blur.uniform("uSource"), 0);
            glUniform2f(blur.uniform("uTexel"), 1.0f / static_cast<float>(bw), 1.0f / static_cast<float>(bh));
            fullscreen();
        } else {
            bloom = false;
        }
        if (!bloom) {
            // Only a change of size: one bilinear tap per window pixel. Drawn, not blitted:
            // llvmpipe copies a scaled blit along a slower path of its own.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            upscale.use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, scene.color);
            fullscreen();
            glDepthMask(GL_TRUE);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        composite.use();
        // Unit 1 is bound first so that unit 0 is active afterwards: textureFor and ensureTarget
        // bind to whichever unit is active.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, bloomB.color);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glUniform1f(composite.uniform("uBloomIntensity"), kBloomIntensity);
        fullscreen();
        glDepthMask(GL_TRUE);
    }

    void drawFlares(const FramePlan& plan, int width, int height) {
        struct Element {
            // along runs from the source at 0 through the middle of the picture at 1 to the
            // opposite point at 2. size and strength multiply the flare's own size and brightness.
            float along, size, strength;
        };
        // A glow at the source and rings on the far side of the middle.
        static constexpr Element kElements[] = {
            {0.0f, 1.0f, 1.0f}, {0.4f, 0.12f, 0.35f}, {0.7f, 0.25f, 0.2f},
            {1.2f, 0.08f, 0.4f}, {1.5f, 0.4f, 0.12f}, {2.0f, 0.18f, 0.25f},
        };
        bool any = false;
        for (const CameraPass& p : plan.passes) any = any || !p.flares.empty();
        // The flare program samples the scene's depth, so nothing can be drawn when that texture
        // does not exist.
        if (!any || !scene.depth) return;

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Plain addition with the target's alpha kept. The blend does not weight by the vertex
        // alpha, which carries the brightness, so applying it is left to the shader.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        flare.use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.depth);
        // Unit 1 is made active before textureFor runs, because an upload binds to the active unit
        // and would push the depth texture off unit 0.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textureFor(*flareTexture));
        glActiveTexture(GL_TEXTURE0);
        glUniform2f(flare.uniform("uTexel"), 1.0f / static_cast<float>(plan.width), 1.0f / static_cast<float>(plan.height));
        glBindVertexArray(flareVao);
        glBindBuffer(GL_ARRAY_BUFFER, flareVbo);
        // Narrows the quads so that they come out square in pixels: at 1600x900 a half height of
        // 0.1 is 45 pixels, and the half width of 0.05625 is 45 as well.
        const float aspect = static_cast<float>(height) / static_cast<float>(width);
        for (const CameraPass& p : plan.passes)
            for (const FlareCommand& f : p.flares) {
                // From the camera's rectangle to the whole target.
                const glm::vec2 uv((static_cast<float>(p.view.x) + (f.ndc.x * 0.5f + 0.5f) * static_cast<float>(p.view.width)) /
                                       static_cast<float>(plan.width),
                                   (static_cast<float>(p.view.y) + (f.ndc.y * 0.5f + 0.5f) * static_cast<float>(p.view.height)) /
                                       static_cast<float>(plan.height));
                // From 0..1 to -1..1. For a camera on the right half of a 1280 wide target, ndc.x
                // = 0 gives u = (640 + 320) / 1280 = 0.75 and so x = 0.5.
                const glm::vec2 src = uv * 2.0f - 1.0f;
                std::vector<FlareVertex> verts;
                for (const Element& e : kElements) {
                    // A source at x = 0.5 puts the element with along 0.4 at 0.3, on the same
                    // side, and the one with 1.2 at -0.1, past the middle.
                    const glm::vec2 c = src * (1.0f - e.along);
                    const float hy = f.size * e.size, hx = hy * aspect;
                    const glm::vec4 col(f.color.r, f.color.g, f.color.b, f.brightness * e.strength);
                    const FlareVertex q[4] = {{c + glm::vec2(-hx, -hy), {0, 0}, col}, {c + glm::vec2(hx, -hy), {1, 0}, col},
                                              {c + glm::vec2(hx, hy), {1, 1}, col}, {c + glm::vec2(-hx, hy), {0, 1}, col}};
                    // Drawn without indices, so two corners of each quad are repeated: 6 elements
                    // make 36 vertices per flare.
                    for (int k : {0, 1, 2, 0, 2, 3}) verts.push_back(q[k]);
                }
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlareVertex)), verts.data(),
                             GL_STREAM_DRAW);
                glUniform2f(flare.uniform("uSourceUv"), uv.x, uv.y);
                // Moved slightly towards the camera: 0.5 becomes 0.4995, and a source at 1 or
                // beyond becomes 0.99999, just under the depth of pixels where nothing was drawn.
                glUniform1f(flare.uniform("uSourceDepth"), f.depth >= 1.0f ? 0.99999f : f.depth - 0.0005f);
                glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
                countDraw(static_cast<GLsizei>(verts.size()));
            }
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void overlayFault(std::string text) {
        // Compared with the previous frame's faults only, so a fault that goes away for a frame
        // and comes back is logged again.
        if (std::find(overlayFaults.begin(), overlayFaults.end(), text) == overlayFaults.end())
            log::error("renderer: " + text);
        overlayFaultsNow.push_back(std::move(text));
    }

    void drawOverlay(const ui::DrawList* list, int width, int height) {
        // Faults collect in overlayFaultsNow while the list is drawn, and the swap makes them the
        // ones the next frame compares with. Without a list, the remembered faults are cleared.
        overlayFaultsNow.clear();
        if (list) drawList(*list, width, height);
        overlayFaults.swap(overlayFaultsNow);
    }

    void drawList(const ui::DrawList& list, int width, int height) {
        if (list.indices.empty() || list.batches.empty()) return;
        const size_t vcount = list.vertices.size();
        // GL does not define what reading past the vertex buffer does, so one bad index rejects
        // the whole list before anything is uploaded.
        for (uint32_t i : list.indices)
            if (i >= vcount) {
                overlayFault("the interface draw list has an index past its " + std::to_string(vcount) +
                             " vertices; the interface is not drawn");
                return;
            }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Each program has its own uTarget, so both are set. ui comes second and is therefore the
        // one in use after the loop, which inUse starts from.
        for (const gl::Program* p : {&uiPlain, &ui}) {
            p->use();
            glUniform2f(p->uniform("uTarget"), static_cast<float>(width), static_cast<float>(height));
        }
        const gl::Program* inUse = &ui;
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vcount * sizeof(ui::UiVertex)), list.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const ui::UiBatch& b : list.batches) {
            if (b.indexCount == 0) continue;
            // A negative texture index means plain colour and keeps the white name, so that 0 is
            // left to mark a texture that cannot be used.
            GLuint tex = white;
            if (b.texture >= 0) {
                tex = static_cast<size_t>(b.texture) < list.textures.size()
                          ? uiTextureFor(list.textures[static_cast<size_t>(b.texture)])
                          : 0;
            }
            if (!tex) {
                overlayFault("an interface batch names texture " + std::to_string(b.texture) + " of " +
                             std::to_string(list.textures.size()) + ", missing or malformed; that batch is skipped");
                continue;
            }
            // Added in 64 bits so that the sum cannot wrap round and slip through the check.
            if (static_cast<uint64_t>(b.firstIndex) + b.indexCount > list.indices.size()) {
                overlayFault("an interface batch runs past the list's indices; that batch is skipped");
                continue;
            }
            // Plain colour samples nothing: cheaper per pixel than the white texel.
            const gl::Program* program = b.texture < 0 ? &uiPlain : &ui;
            if (program != inUse) {
                program->use();
                inUse = program;
            }
            if (b.texture >= 0) glBindTexture(GL_TEXTURE_2D, tex);
            // Whole triangles only, so 8 indices draw 6 and the counters stay exact.
            const auto count = static_cast<GLsizei>(b.indexCount - b.indexCount % 3);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offsetPtr(b.firstIndex * sizeof(uint32_t)));
            countDraw(count);
        }
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void checkErrors() {
        // GL can hold several error flags and returns one per call, so the loop empties them all;
        // one left behind would be blamed on the next frame. The first one found is logged, and
        // later frames stay silent.
        GLenum first = GL_NO_ERROR;
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            if (first == GL_NO_ERROR) first = e;
        if (first != GL_NO_ERROR && !reportedGlError) {
            reportedGlError = true;
            log::error("renderer: GL error 0x" + [first] {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04x", first);
                return std::string(buf);
            }() + " in frame " + std::to_string(frame) + " (reported once)");
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(std::string* error) {
    // The constructor is private, so std::make_unique cannot reach it. If init() fails, r is
    // destroyed on return and frees what was made.
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->impl_->init(error)) return nullptr;
    return r;
}

const FrameCounters& Renderer::lastFrame() const { return impl_->counters; }
// A measured time can change the scale, which takes effect at the next render().
void Renderer::frameTook(double ms) { impl_->resolution.frameTook(ms); }
float Renderer::adaptiveScale() const { return impl_->resolution.scale(); }
const std::string& Renderer::description() const { return impl_->description; }
bool Renderer::softwareRasterizer() const { return impl_->software; }

void Renderer::render(Engine& engine, int width, int height) {
    // The plan is made at the scaled size, and the cameras draw into the offscreen scene when a
    // post effect or a change of size needs it, otherwise straight into the window. Post effects,
    // flares and interface follow in that order, each drawing over the one before.
    Impl& d = *impl_;
    // A size of 0 would make the divisions and target sizes below invalid.
    width = std::max(1, width);
    height = std::max(1, height);
    ++d.frame;
    d.counters = {};
    const Quality* q = engine.findService<Quality>();
    const QualityPreset preset = q ? q->effective() : Quality::preset(3);
    d.mipmaps = preset.mipmaps;

    // A level without a minimum gets a range with equal ends, which fixes the scale at
    // renderScale. setRange returns early when the range is unchanged, so calling it every frame
    // does not throw away the measured times.
    d.resolution.setRange(preset.minRenderScale > 0.0f ? preset.minRenderScale : preset.renderScale,
                          preset.renderScale);
    const float scale = d.resolution.scale();
    // A 1280x720 window at scale 0.75 gives 960x540.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    FramePlan plan = planFrame(engine, sw, sh, preset);
    // Flares need the offscreen scene even at full size and without bloom, because they read its
    // depth texture.
    bool flares = false;
    for (const CameraPass& p : plan.passes) flares = flares || !p.flares.empty();
    // The plan has the cameras' bloom switches applied.
    bool post = plan.quality.bloom || sw != width || sh != height || flares;
    if (post && !d.ensureTarget(d.scene, sw, sh, true)) post = false;
    // The first plan was made for the scaled size. Drawn straight into the window it would cover
    // only part of it, so the frame is planned again at full size.
    if (!post && (sw != width || sh != height)) plan = planFrame(engine, width, height, preset);

    d.plan = &plan;
    glBindFramebuffer(GL_FRAMEBUFFER, post ? d.scene.fbo : 0);
    if (plan.passes.empty()) {
        if (!d.warnedNoCamera) log::warning("renderer: no camera is drawing; the picture is black");
        d.warnedNoCamera = true;
        // Clearing is otherwise done by the passes, so with none of them it has to happen here, or
        // old contents would stay in the picture.
        glViewport(0, 0, plan.width, plan.height);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        d.warnedNoCamera = false;
    }
    for (const CameraPass& p : plan.passes) {
        d.drawPass(p, plan.look);
        d.counters.culled += p.culled;
    }
    d.counters.cameras = static_cast<int>(plan.passes.size());
    // Taken from the plan rather than from `scale`, so rounding and the fallback to full size are
    // included.
    d.counters.renderScale = static_cast<float>(plan.width) / static_cast<float>(width);
    if (post) {
        d.postProcess(plan, width, height, plan.quality.bloom);
        d.drawFlares(plan, width, height);
    }
    // Both point into the local plan, which ends with this call.
    d.plan = nullptr;
    d.pass = nullptr;
    // Drawn into the window after the post effects, so neither bloom nor scaling touches the
    // interface.
    d.drawOverlay(overlay_, width, height);
    glUseProgram(0);
    d.lastWidth = width;
    d.lastHeight = height;
    // Comes after the drawing, when everything used in this frame carries its number and cannot
    // count as stale.
    d.evict();
    d.checkErrors();
    // Hand the frame to the driver now: a software rasteriser starts drawing it while the
    // caller goes on (see the run loop), instead of when the buffers are swapped.
    glFlush();
}

Image Renderer::capture() const {
    Image img;
    // Nothing has been rendered yet, and an empty image tells the caller so.
    if (impl_->lastWidth <= 0) return img;
    img.width = impl_->lastWidth;
    img.height = impl_->lastHeight;
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer holds the finished frame only until the swap; its contents are undefined
    // afterwards.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // This waits until the drawing that render() only handed to the driver is finished.
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    flipRows(img);
    // What is on screen is opaque, whatever blending left in the alpha channel.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace engine
