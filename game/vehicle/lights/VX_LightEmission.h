#pragma once
// Makes a lamp's glass glow with its lamp: one material of the glass renderer (its own
// copy) gets the emission switch on, and every frame an emission colour of white, or red
// for glass without a texture, times the lamp's intensity; black while the lamp's light is
// switched off.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"

namespace engine {
class Light;
class MeshRenderer;
}  // namespace engine

namespace game {

class VX_LightEmission : public engine::ComponentT<VX_LightEmission> {
public:
    engine::Handle<engine::Light> sharedLight;           // the light on this object, found at start
    engine::Handle<engine::MeshRenderer> lightRenderer;  // the lamp glass
    int materialIndex = 0;                               // which of its materials glows
    bool noTexture = false;                              // glow red instead of white

    // The glowing material (the renderer's own copy), once started.
    engine::Material* glowingMaterial() const { return material_.get(); }

    void start() override;
    void update() override;

private:
    engine::MaterialPtr material_;
};

}  // namespace game
