/*
 * Builds two self-contained driving scenes from generated meshes and textures, and returns a tally
 * of what they hold. buildShowcase is a small still scene with three cars; buildRaceSizedScene has
 * 41 cars moving along 400 m of road. Both begin with the same sky and fog, go through the same
 * helpers for cars, lights and smoke, and end with a camera that follows the player's car, so the
 * player must exist before the smoke and the camera are added. The helpers add to a SceneSummary
 * passed by reference, and objects created without them have to be counted by hand. At run time
 * Drive moves the cars and Follow then moves the camera.
 */
#include "content/scenes/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace content::showcase {
namespace {

using engine::Color;
using engine::MeshPtr;
using engine::SceneObject;

// Drives along +z at a steady speed and starts again `length` metres back at the end.
class Drive : public engine::ComponentT<Drive> {
public:
    Drive(float speed, float fromZ, float length) : speed_(speed), from_(fromZ), length_(length) {}
    void update() override {
        glm::vec3 p = transform().position();
        p.z += speed_ * engine().time().deltaTime();
        // Taking the length off, instead of jumping to the start, keeps the overshoot and so the
        // spacing between cars: with a start of 0 and a length of 400, z = 400.4 becomes 0.4. One
        // subtraction is enough as long as a frame covers less than the whole length.
        if (p.z > from_ + length_) p.z -= length_;
        transform().setPosition(p);
    }

private:
    float speed_, from_, length_;
};

// Keeps a fixed offset behind and above its target, looking ahead of it.
class Follow : public engine::ComponentT<Follow> {
public:
    explicit Follow(SceneObject& target) : target_(&target) {}
    // Runs in the late pass, after Drive has moved the target in update; otherwise the camera
    // would trail by a frame.
    void lateUpdate() override {
        // When the target is gone the camera stays where it last was.
        if (!target_) return;
        const glm::vec3 t = target_->transform().position();
        transform().setPosition(t + glm::vec3(0.0f, 3.2f, -8.0f));
        // Both offsets are fixed, so the view direction never changes: 2.2 m down over 20 m
        // forward, about 6 degrees below level.
        transform().lookAt(t + glm::vec3(0.0f, 1.0f, 12.0f));
    }

private:
    engine::Handle<SceneObject> target_;
};

// Asphalt with a dashed centre line and solid edge lines, repeating every 12 m.
engine::TexturePtr roadTexture() {
    // Four bytes per texel, rows one after another: the texel at x = 3, y = 2 starts at (2 * 64 +
    // 3) * 4 = 524.
    const int w = 64, h = 128;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>((y * w + x) * 4);
            // A little deterministic grain.
            const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            // Unsigned arithmetic wraps without undefined behaviour, so the same texel gets the
            // same grain on every run. The grain is 0 to 11, which puts the asphalt between 70 and
            // 81.
            const int grain = static_cast<int>(hash % 12u);
            int v = 70 + grain;
            const bool edge = x < 2 || x >= w - 2;
            // Only the first half of the rows is painted, so a 12 m repeat has a 6 m dash and a 6
            // m gap.
            const bool centre = (x == w / 2 - 1 || x == w / 2) && y < h / 2;
            if (edge || centre) v = 225;
            px[i] = px[i + 1] = static_cast<uint8_t>(v);
            // A slight blue tint. The brightest case is a line at 225 + 4 = 229, so the cap would
            // only matter if the paint were made brighter.
            px[i + 2] = static_cast<uint8_t>(std::min(255, v + 4));
            px[i + 3] = 255;
        }
    return std::make_shared<engine::Texture>(w, h, std::move(px), "Road");
}

// Creates a root object with one renderer and adds both to the tally. Only the mesh passed in is
// counted, not any coarser levels a caller attaches later.
SceneObject& place(engine::Scene& scene, const std::string& name, const glm::vec3& position, MeshPtr mesh,
                   engine::MaterialPtr material, SceneSummary& sum) {
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(position);
    // Has to come before the renderer is added, because the mesh pointer is moved away there.
    sum.triangles += static_cast<int>(mesh->triangleCount());
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    ++sum.renderers;
    return o;
}

void skyAndFog(engine::Scene& scene) {
    auto& rs = scene.module<engine::RenderSettings>();
    rs.skyTop = {0.22f, 0.42f, 0.78f, 1};
    rs.skyHorizon = {0.78f, 0.84f, 0.90f, 1};
    rs.skyBottom = {0.40f, 0.42f, 0.40f, 1};
    rs.skyExponent = 1.6f;
    rs.ambientLight = {0.36f, 0.38f, 0.44f, 1};
    rs.fog = true;
    rs.fogMode = engine::FogMode::Linear;
    // Copied from the horizon set above, so distant things fade into the sky; keep this after that
    // assignment.
    rs.fogColor = rs.skyHorizon;
    rs.fogStart = 40.0f;
    rs.fogEnd = 260.0f;
}

// Angles are in degrees. The light is returned so that a caller can add to its object, as both
// scenes do to give the sun a lens flare.
engine::Light& addLight(engine::Scene& scene, const std::string& name, engine::LightType type, const glm::vec3& pos,
                        const glm::vec3& euler, const Color& color, float intensity, float range, SceneSummary& sum) {
    SceneObject& o = scene.createObject(name);
    o.transform().setPosition(pos);
    o.transform().setRotation(engine::math::euler(euler));
    auto& l = o.addComponent<engine::Light>();
    l.type = type;
    l.color = color;
    l.setIntensity(intensity);
    l.setRange(range);
    ++sum.lights;
    return l;
}

engine::ParticleSystem& addSmoke(SceneObject& parent, const glm::vec3& local, SceneSummary& sum) {
    SceneObject& o = parent.scene().createObject("Smoke", &parent);
    o.transform().setLocalPosition(local);
    // Half a turn about the vertical axis, so the emitter faces the rear of its parent.
    o.transform().setLocalRotation(engine::math::euler(0, 180, 0));
    auto& ps = o.addComponent<engine::ParticleSystem>();
    // Puffs stay where they were released and form a trail behind a moving car, instead of being
    // carried along with it.
    ps.space = engine::SimulationSpace::World;
    // At 40 a second and a life of at most 1.4 s, about 56 puffs are alive at once.
    ps.rateOverTime = 40.0f;
    ps.startLifetime = {0.8f, 1.4f};
    ps.startSpeed = {0.5f, 1.5f};
    ps.startSize = {0.25f, 0.45f};
    ps.endSize = 3.0f;
    ps.startColor = {0.55f, 0.55f, 0.58f, 0.5f};
    // An alpha of zero at the end lets each puff fade out instead of vanishing suddenly.
    ps.endTint = {1, 1, 1, 0};
    ps.gravity = -0.05f;
    ps.coneAngle = 15.0f;
    auto m = std::make_shared<engine::Material>("Smoke");
    m->blend = engine::BlendMode::Transparent;
    m->lit = false;
    m->texture = engine::makeSoftDisc(32);
    ps.material = m;
    ++sum.particleSystems;
    return ps;
}

// A low-poly car of boxes merged into one mesh (body, cabin, bumpers, lights, and
// `detail` x `detail` roof panels that bring it to the triangle count asked for), with
// four wheels as separate objects.
MeshPtr carBody(const Color& paint, int detail) {
    // Every box is moved into place and coloured as it is merged, so the whole body is one mesh
    // and one renderer. It holds 8 + detail * detail boxes of 12 triangles: detail 4 gives 24
    // boxes and 288 triangles, detail 0 gives 96.
    auto mesh = std::make_shared<engine::Mesh>("CarBody");
    auto add = [&](const glm::vec3& size, const glm::vec3& centre, const Color& c) {
        mesh->append(*engine::makeBox(size, c), glm::translate(glm::mat4(1.0f), centre));
    };
    add({1.8f, 0.6f, 4.2f}, {0, 0.55f, 0}, paint);
    add({1.5f, 0.5f, 2.0f}, {0, 1.1f, -0.2f}, {0.15f, 0.18f, 0.22f, 1});
    add({1.9f, 0.25f, 0.2f}, {0, 0.4f, 2.15f}, {0.2f, 0.2f, 0.2f, 1});
    add({1.9f, 0.25f, 0.2f}, {0, 0.4f, -2.15f}, {0.2f, 0.2f, 0.2f, 1});
    // The lights reach 2.135 m from the middle, just beyond the body's end at 2.1 m, so they are
    // not buried in the paint.
    add({0.3f, 0.15f, 0.05f}, {-0.6f, 0.65f, 2.11f}, {1, 1, 0.85f, 1});
    add({0.3f, 0.15f, 0.05f}, {0.6f, 0.65f, 2.11f}, {1, 1, 0.85f, 1});
    add({0.3f, 0.15f, 0.05f}, {-0.6f, 0.65f, -2.11f}, {0.8f, 0.05f, 0.05f, 1});
    add({0.3f, 0.15f, 0.05f}, {0.6f, 0.65f, -2.11f}, {0.8f, 0.05f, 0.05f, 1});
    for (int i = 0; i < detail; ++i)
        for (int j = 0; j < detail; ++j) {
            // The middle of cell i in a 1.4 m wide grid: with detail 4 the columns lie at -0.525,
            // -0.175, 0.175 and 0.525. With detail 0 the loops never run, so the divisions by
            // detail are not reached.
            const float x = -0.7f + 1.4f * (static_cast<float>(i) + 0.5f) / static_cast<float>(detail);
            const float z = -1.1f + 1.8f * (static_cast<float>(j) + 0.5f) / static_cast<float>(detail);
            // Panels are a little smaller than their cells, 0.325 m in 0.35 m at detail 4, which
            // leaves visible gaps. At a height of 1.37 and 0.04 thick they rest exactly on the
            // cabin roof at 1.35.
            add({1.3f / static_cast<float>(detail), 0.04f, 1.7f / static_cast<float>(detail)}, {x, 1.37f, z - 0.2f},
                {0.12f, 0.14f, 0.17f, 1});
        }
    return mesh;
}

SceneObject& addCar(engine::Scene& scene, const std::string& name, const glm::vec3& pos, const Color& paint,
                    int detail, const MeshPtr& wheel, const engine::MaterialPtr& wheelMaterial,
                    const engine::MaterialPtr& carMaterial, SceneSummary& sum) {
    // Each car gets its own copy, so changing one car's material leaves the others alone. The
    // paint colour itself is in the mesh, and the wheels share one material.
    auto material = std::make_shared<engine::Material>(*carMaterial);
    SceneObject& car = place(scene, name, pos, carBody(paint, detail), material, sum);
    // Far away the roof detail goes, then everything but the body's block.
    auto& body = *car.getComponent<engine::MeshRenderer>();
    // The body falls from 8 + detail * detail boxes to 8, then to a single one. These meshes are
    // built per car because the paint is baked into them, and they are not part of the triangle
    // tally.
    body.lods = {{carBody(paint, 0), 0.12f}, {engine::makeBox({1.8f, 1.1f, 4.2f}, paint, {0, 0.65f, 0}), 0.03f}};
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f}) {
            SceneObject& w = scene.createObject(name + "Wheel", &car);
            // Half the wheel's 0.7 m height, so it stands on the road when the car's origin is at
            // y = 0.
            w.transform().setLocalPosition({x, 0.35f, z});
            w.addComponent<engine::MeshRenderer>(wheel, wheelMaterial).lods = {{nullptr, 0.02f}};
            // The mesh is shared, but it is drawn once per wheel and so is counted each time: 4 x
            // 24 = 96 triangles a car.
            sum.triangles += static_cast<int>(wheel->triangleCount());
            ++sum.renderers;
        }
    auto& blob = car.addComponent<engine::BlobShadow>();
    // Larger than the 1.8 x 4.2 m body, so the shadow shows around its edges.
    blob.size = {2.3f, 5.0f};
    return car;
}

MeshPtr wheelMesh() {
    auto mesh = std::make_shared<engine::Mesh>("Wheel");
    mesh->append(*engine::makeBox({0.3f, 0.7f, 0.7f}, {0.08f, 0.08f, 0.08f, 1}));
    // The hub is 0.02 m wider than the tyre, so it stands out 0.01 m on each side and does not
    // share a surface with it.
    mesh->append(*engine::makeBox({0.32f, 0.35f, 0.35f}, {0.6f, 0.6f, 0.62f, 1}));
    return mesh;
}

engine::MaterialPtr paintMaterial() {
    auto m = std::make_shared<engine::Material>("Paint");
    m->smoothness = 0.6f;
    m->reflection = 0.15f;
    return m;
}

// Repeats the texture along the road by length / metresPerRepeat: 400 / 12 is about 33.3 times,
// and a 20 m segment about 1.67 times. Every call generates the texture afresh, so make one
// material and share it between segments.
engine::MaterialPtr roadMaterial(float metresPerRepeat, float length) {
    auto m = std::make_shared<engine::Material>("Road");
    m->texture = roadTexture();
    m->textureScale = {1.0f, length / metresPerRepeat};
    m->smoothness = 0.1f;
    return m;
}

}  // namespace

SceneSummary buildShowcase(engine::Scene& scene) {
    SceneSummary sum;
    skyAndFog(scene);
    // Centred at z = 150, the 400 m plane runs from -50 to 350. The camera stands at z = -8 and
    // the fog is complete 260 m from it, so the far end stays hidden.
    place(scene, "Road", {0, 0, 150}, engine::makePlane(12.0f, 400.0f, 1, 40), roadMaterial(12.0f, 400.0f), sum);
    auto grass = engine::makeMaterial({0.32f, 0.52f, 0.25f, 1});
    grass->smoothness = 0.0f;
    // The inner edge is at 56 - 50 = 6 m, exactly the road's edge, and 2 cm lower so that the two
    // surfaces do not fight for the same depth.
    place(scene, "GrassLeft", {-56, -0.02f, 150}, engine::makePlane(100.0f, 400.0f), grass, sum);
    place(scene, "GrassRight", {56, -0.02f, 150}, engine::makePlane(100.0f, 400.0f), grass, sum);

    const MeshPtr wheel = wheelMesh();
    auto wheelMat = engine::makeMaterial({1, 1, 1, 1}, "Wheel");
    const auto paint = paintMaterial();
    // These cars get no Drive, so they stand still; the player is kept for the smoke and the
    // camera below.
    SceneObject& player = addCar(scene, "Player", {1.8f, 0, 0}, {0.85f, 0.1f, 0.1f, 1}, 4, wheel, wheelMat, paint, sum);
    addCar(scene, "Traffic1", {-1.8f, 0, 14}, {0.1f, 0.35f, 0.8f, 1}, 4, wheel, wheelMat, paint, sum);
    addCar(scene, "Traffic2", {1.8f, 0, 30}, {0.95f, 0.75f, 0.1f, 1}, 4, wheel, wheelMat, paint, sum);
    addSmoke(player, {0.5f, 0.3f, -2.2f}, sum);

    // Roadside blocks.
    const Color blockColors[] = {{0.75f, 0.7f, 0.62f, 1}, {0.55f, 0.58f, 0.62f, 1}, {0.7f, 0.5f, 0.4f, 1}};
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float h = 4.0f + static_cast<float>(i % 3) * 3.0f;
        // Blocks alternate sides every 22 m with heights of 4, 7 and 10 m in turn; placing them at
        // half their height stands them on the ground. For i = 4 that is the left side, 7 m high,
        // at z = 108.
        place(scene, "Block", {side * 16.0f, h * 0.5f, 20.0f + static_cast<float>(i) * 22.0f}, engine::makeBox({8, h, 10}),
              engine::makeMaterial(blockColors[i % 3]), sum);
    }
    // Two lamps: a warm one by the road and a cold one over the far lane.
    auto postMat = engine::makeMaterial({0.3f, 0.3f, 0.32f, 1});
    place(scene, "LampPost", {-6.5f, 2.5f, 12}, engine::makeBox({0.2f, 5, 0.2f}), postMat, sum);
    auto glow = engine::makeMaterial({1, 0.8f, 0.5f, 1});
    // This only makes the box itself look bright; the light falling on the road comes from
    // WarmLamp, placed next to it.
    glow->emission = true;
    glow->emissionColor = {1.0f, 0.75f, 0.4f, 1};
    place(scene, "LampGlow", {-6.0f, 5.0f, 12}, engine::makeBox({0.8f, 0.25f, 0.4f}), glow, sum);
    addLight(scene, "WarmLamp", engine::LightType::Point, {-5.5f, 4.5f, 12}, {}, {1.0f, 0.7f, 0.4f, 1}, 1.6f, 14.0f, sum);
    addLight(scene, "ColdLamp", engine::LightType::Point, {4.0f, 3.0f, 26}, {}, {0.4f, 0.6f, 1.0f, 1}, 1.4f, 12.0f, sum);

    auto& sun = addLight(scene, "Sun", engine::LightType::Directional, {0, 50, 0}, {35, -25, 0},
                         {1.0f, 0.96f, 0.88f, 1}, 0.95f, 1.0f, sum);
    sun.object().addComponent<engine::LensFlare>();

    // addInterfaceAndSound finds the camera by this exact name among the scene's roots, so it must
    // keep the name and have no parent.
    SceneObject& camObject = scene.createObject("Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.setClipPlanes(0.3f, 400.0f);
    cam.setFieldOfView(55.0f);
    camObject.addComponent<Follow>(player);
    // The same offsets as in Follow, so the view is already right before its first lateUpdate.
    // Change them together.
    camObject.transform().setPosition(player.transform().position() + glm::vec3(0, 3.2f, -8));
    camObject.transform().lookAt(player.transform().position() + glm::vec3(0, 1, 12));
    return sum;
}

SceneSummary buildRaceSizedScene(engine::Scene& scene) {
    SceneSummary sum;
    skyAndFog(scene);
    const float segment = 20.0f;
    const auto road = roadMaterial(12.0f, segment);
    auto shoulder = engine::makeMaterial({0.32f, 0.5f, 0.26f, 1});
    shoulder->smoothness = 0.0f;
    auto barrier = engine::makeMaterial({0.7f, 0.7f, 0.72f, 1});
    // Twenty segments of 20 m, each a separate object with its own plane but the same materials.
    for (int i = 0; i < 20; ++i) {
        const float z = static_cast<float>(i) * segment;
        SceneObject& seg = place(scene, "RoadSegment", {0, 0, z}, engine::makePlane(14.0f, segment, 2, 4), road, sum);
        // Each segment carries its verges and barriers as children (small meshes: merged).
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& verge = scene.createObject("Verge", &seg);
            // The verge is 40 m wide, so its inner edge is at 27 - 20 = 7 m, where the 14 m road
            // ends.
            verge.transform().setLocalPosition({side * 27.0f, -0.02f, 0});
            verge.addComponent<engine::MeshRenderer>(engine::makePlane(40.0f, segment), shoulder);
            SceneObject& rail = scene.createObject("Barrier", &seg);
            rail.transform().setLocalPosition({side * 7.3f, 0.4f, 0});
            rail.addComponent<engine::MeshRenderer>(engine::makeBox({0.2f, 0.8f, segment}), barrier);
            sum.renderers += 2;
            // These two are not made by place, so they are counted here: 2 triangles for the
            // undivided verge and 12 for the barrier box.
            sum.triangles += 2 + 12;
        }
    }
    const MeshPtr wheel = wheelMesh();
    auto wheelMat = engine::makeMaterial({1, 1, 1, 1}, "Wheel");
    const auto paint = paintMaterial();
    const Color paints[] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.35f, 0.8f, 1}, {0.95f, 0.75f, 0.1f, 1},
                            {0.9f, 0.9f, 0.92f, 1}, {0.1f, 0.5f, 0.25f, 1}, {0.2f, 0.2f, 0.22f, 1}};
    // Must match the segment count above: this is the distance after which Drive sends a car back.
    const float length = 20.0f * segment;
    SceneObject* player = nullptr;
    // 12 x 12 roof panels: 8 + 144 boxes = 1,824 triangles of body, 4 x 24 of wheels.
    for (int i = 0; i < 41; ++i) {
        // Four lanes 3.4 m apart, at x = -5.1, -1.7, 1.7 and 5.1.
        const float lane = static_cast<float>(i % 4) * 3.4f - 5.1f;
        // Spreads the cars about 9.3 m apart over 380 m. The last starts near z = 376, so none
        // begins beyond the 400 m where Drive wraps.
        const float z = 5.0f + static_cast<float>(i) * (length - 20.0f) / 41.0f;
        SceneObject& car = addCar(scene, i == 0 ? "Player" : "Traffic", {lane, 0, z}, paints[i % 6], 12, wheel,
                                  wheelMat, paint, sum);
        // The player does 30 m/s and the traffic 16 to 24 m/s in steps of 2, so the player keeps
        // overtaking. All wrap over the same stretch.
        car.addComponent<Drive>(i == 0 ? 30.0f : 16.0f + static_cast<float>(i % 5) * 2.0f, 0.0f, length);
        // Set on the first pass; everything after the loop dereferences it without a check, so the
        // loop must run at least once.
        if (i == 0) player = &car;
    }
    // Lights: the sun, the player's two headlights, five street lamps.
    auto& sun = addLight(scene, "Sun", engine::LightType::Directional, {0, 50, 0}, {35, -25, 0},
                         {1.0f, 0.96f, 0.88f, 1}, 0.95f, 1.0f, sum);
    sun.object().addComponent<engine::LensFlare>();
    for (float x : {-0.6f, 0.6f}) {
        SceneObject& h = scene.createObject("Headlight", player);
        h.transform().setLocalPosition({x, 0.65f, 2.2f});
        // Tilted 8 degrees down: from 0.65 m up, the middle of the beam meets the road about 4.6 m
        // ahead.
        h.transform().setLocalRotation(engine::math::euler(8, 0, 0));
        auto& l = h.addComponent<engine::Light>();
        l.type = engine::LightType::Spot;
        l.setRange(30.0f);
        l.setSpotAngle(50.0f);
        l.color = {1, 0.95f, 0.8f, 1};
        ++sum.lights;
        // Besides the spot light, each headlight projects a soft disc that is added to what lies
        // ahead. It is not part of the light count.
        auto& beam = h.addComponent<engine::Projector>();
        beam.fieldOfView = 25.0f;
        beam.farClip = 22.0f;
        beam.color = {1, 0.95f, 0.8f, 0.35f};
        auto bm = std::make_shared<engine::Material>("Beam");
        bm->blend = engine::BlendMode::Additive;
        bm->lit = false;
        bm->texture = engine::makeSoftDisc(64, 0.2f);
        beam.material = bm;
    }
    // Lamps alternate from left to right every 70 m, from z = 30 to z = 310.
    for (int i = 0; i < 5; ++i)
        addLight(scene, "StreetLamp", engine::LightType::Point, {i % 2 ? 6.5f : -6.5f, 5.0f, 30.0f + 70.0f * static_cast<float>(i)},
                 {}, {1.0f, 0.75f, 0.45f, 1}, 1.2f, 16.0f, sum);
    // Particles: the player's exhaust and sparks off a barrier.
    addSmoke(*player, {0.5f, 0.3f, -2.2f}, sum);
    SceneObject& sparksObject = scene.createObject("Sparks");
    sparksObject.transform().setPosition({7.0f, 0.5f, 60.0f});
    // Turned towards the road, away from the barrier on the right, and 60 degrees upwards; gravity
    // then pulls the sparks back down.
    sparksObject.transform().setRotation(engine::math::euler(-60, -90, 0));
    auto& sparks = sparksObject.addComponent<engine::ParticleSystem>();
    sparks.rateOverTime = 60.0f;
    sparks.startLifetime = {0.3f, 0.6f};
    sparks.startSpeed = {4.0f, 8.0f};
    sparks.startSize = {0.08f, 0.15f};
    sparks.startColor = {1.0f, 0.7f, 0.3f, 1};
    sparks.endTint = {1, 0.4f, 0.2f, 0};
    sparks.gravity = 1.0f;
    sparks.space = engine::SimulationSpace::World;
    ++sum.particleSystems;
    SceneObject& trailPoint = scene.createObject("TrailPoint", player);
    // At the rear of the car and 5 cm above the road, so the ribbon stays clear of the surface. At
    // the player's 30 m/s its 0.6 s come to about 18 m.
    trailPoint.transform().setLocalPosition({0.0f, 0.05f, -2.2f});
    auto& trail = trailPoint.addComponent<engine::TrailRenderer>();
    trail.time = 0.6f;
    trail.startWidth = 0.3f;
    trail.startColor = {1, 0.2f, 0.1f, 0.6f};
    trail.faceCamera = false;

    SceneObject& camObject = scene.createObject("Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.setClipPlanes(0.3f, 400.0f);
    cam.setFieldOfView(55.0f);
    camObject.addComponent<Follow>(*player);
    camObject.transform().setPosition(player->transform().position() + glm::vec3(0, 3.2f, -8));
    camObject.transform().lookAt(player->transform().position() + glm::vec3(0, 1, 12));
    return sum;
}

}  // namespace content::showcase
