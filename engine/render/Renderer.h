#pragma once
// The OpenGL 3.3 core renderer. It draws a frame planned by planFrame (see
// RenderQueue.h): every camera by depth into the target (at the quality level's
// render scale, adapted to the frame time where the level allows), the post effects the level allows (bloom, lens flares), then the
// interface draw list on top at full resolution with alpha blending.
//
// Create it once the window's GL context is current; it keeps GL copies of meshes and
// textures, re-uploads one when its version changes and frees those unused for a while.
// It reads the Quality service of the engine it draws (level 3 when there is none).
#include <memory>
#include <string>

#include "engine/render/Screenshot.h"

namespace engine {

class Engine;
namespace ui {
struct DrawList;
}

struct FrameCounters {
    int drawCalls = 0;  // every draw call of the frame: scene, sky, post effects, interface
    int triangles = 0;
    int culled = 0;     // renderers and effects left out by frustum culling, all cameras
    int cameras = 0;
    float renderScale = 1.0f;  // of the window's pixels the 3D picture had
};

class Renderer {
public:
    // Null, with the reason in `error`, when the current context cannot run our shaders.
    static std::unique_ptr<Renderer> create(std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The interface drawn on top of every following frame (null: none). The list is
    // read during render(), so it must stay alive until then.
    void setOverlay(const ui::DrawList* overlay) { overlay_ = overlay; }
    const ui::DrawList* overlay() const { return overlay_; }

    // Draws a frame into the default framebuffer of this many pixels, and hands it to the
    // driver (glFlush): the drawing may go on after the call returns.
    void render(Engine& engine, int width, int height);
    const FrameCounters& lastFrame() const;

    // How long the last frame took from the one before, for the quality levels whose 3D
    // picture adapts its scale (see ResolutionScale). Pictures drawn without it keep the
    // level's full scale.
    void frameTook(double ms);
    // The scale the next frame's 3D picture is drawn at, as far as the frames measured so
    // far decide it (the level's range still applies when it is drawn).
    float adaptiveScale() const;

    // The picture drawn last, read back before the buffers are swapped; rows top to bottom.
    Image capture() const;

    // GL_RENDERER and GL_VERSION, e.g. "llvmpipe (LLVM 15.0.6, 256 bits); 4.5 (Core Profile) Mesa 22.3.6".
    const std::string& description() const;
    // Mesa's software rasterisers (llvmpipe, softpipe): expensive effects stay off.
    bool softwareRasterizer() const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    const ui::DrawList* overlay_ = nullptr;
};

}  // namespace engine
