#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace engine::gl::shaders {

// Meshes, batches and effects: sun, per-pixel and per-vertex lights, emission, sky
// reflection, fog. Without their #version line: see the feature defines in Shaders.cpp.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// The sky gradient behind everything (a dome of directions at the far plane).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Full-screen passes: the bright part at low resolution, one blur, the composite.
extern const char* const kFullscreenVertex;
extern const char* const kBrightFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUpscaleFragment;
// Lens flare sprites, hidden by the depth of whatever covers their source.
extern const char* const kFlareVertex;
extern const char* const kFlareFragment;
// The interface: pixels, top-left origin.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPlainFragment;

}  // namespace engine::gl::shaders
