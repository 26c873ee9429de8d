/*
 * Builds the pool once in awake() and recycles it in update(). Empty template slots are dropped
 * first, then the templates are measured, copied and laid out in that order, because roadLength,
 * roadObjects and roads are matched purely by position. After that the templates are hidden and
 * only the copies move, each judged by its own z against the reference.
 */
#include "game/race/road/BL_RoadPooling.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/road/BL_SetLightmapsManually.h"

namespace game {

namespace {

engine::Bounds encapsulate(const engine::Bounds& a, const engine::Bounds& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace

// Gives 0 for an index out of range, an empty slot or a template without renderers.
float BL_RoadPooling::GetRoadLength(int roadIndex) {
    if (roadIndex < 0 || roadIndex >= static_cast<int>(roadObjects.size())) return 0.0f;
    engine::SceneObject* road = roadObjects[static_cast<size_t>(roadIndex)].roadObject.get();
    if (!road) return 0.0f;

    // The identity rotation lines the template's own z axis up with world z, along which the
    // length is read from the bounds.
    engine::SceneObject& copy = scene().instantiate(*road, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<engine::MeshRenderer*> renderers;
    copy.getComponentsInChildren(renderers, true);
    float length = 0.0f;
    if (renderers.empty()) {
        engine::log::error("BL_RoadPooling: road template '" + road->name() + "' has no renderer to measure");
    } else {
        // Starting from a real renderer instead of empty bounds keeps the origin from being
        // counted in when no part of the road lies there.
        engine::Bounds bounds = renderers.front()->bounds();
        for (const engine::MeshRenderer* r : renderers) {
            const engine::SceneObject& o = r->object();
            // The root's own renderer is skipped here, so it counts only when it is the first in
            // the list.
            if (&o != &copy && asphaltLayer.contains(o.layer())) bounds = encapsulate(bounds, r->bounds());
        }
        length = bounds.size().z;
    }
    // Out of the world at once; freed at the end of the frame.
    copy.setActive(false);
    engine().destroy(copy);
    return length;
}

void BL_RoadPooling::awake() {
    findReference();
    // A template slot without an object cannot be copied: leave it out of the pool.
    const auto missing = std::remove_if(roadObjects.begin(), roadObjects.end(),
                                        [](const RoadObjects& r) { return !r.roadObject; });
    if (missing != roadObjects.end()) {
        engine::log::error("BL_RoadPooling: a road template is missing; the pool goes on without it");
        roadObjects.erase(missing, roadObjects.end());
    }
    roadLength.clear();
    // Must follow the removal above: entry i has to be the length of the template now at i.
    for (int i = 0; i < static_cast<int>(roadObjects.size()); ++i) roadLength.push_back(GetRoadLength(i));
    createPool();
    layOut();
    for (RoadObjects& r : roadObjects)
        if (r.roadObject->activeSelf()) r.roadObject->setActive(false);
    index = 0;
}

bool BL_RoadPooling::findReference() {
    // An authored or earlier found reference is kept; the main camera is looked up only while the
    // handle is empty.
    if (reference) return true;
    if (engine::Camera* main = engine::Camera::main(engine())) reference = &main->object();
    return static_cast<bool>(reference);
}

void BL_RoadPooling::createPool() {
    engine::SceneObject& all = scene().createObject("All Roads");
    BL_SetLightmapsManually& lightmaps = BL_SetLightmapsManually::FindOrCreate(scene());
    roads.clear();
    for (int k = 0; k < roadAmountInPool; ++k) {
        // Walking the templates inside the copy count makes roads[i] a copy of template i mod n,
        // which layOut() and update() rely on to find its length. Two templates and a count of 10
        // give 20 segments.
        for (const RoadObjects& r : roadObjects) {
            const engine::SceneObject& source = *r.roadObject;
            engine::SceneObject& copy =
                scene().instantiate(source, source.transform().position(), source.transform().rotation());
            roads.emplace_back(&copy);
            lightmaps.CopyLightmaps(source, copy);
            copy.transform().setParent(&all.transform(), true);
        }
    }
}

void BL_RoadPooling::layOut() {
    const size_t n = roadObjects.size();
    // Starts at 1 because the first copy keeps its template's place. Each position builds on the
    // one just set, so the order matters: with lengths 30 and 50 and the first at z = 0, the next
    // three stand at 30, 80 and 110.
    for (size_t i = 1; i < roads.size(); ++i) {
        const engine::Transform& previous = roads[i - 1]->transform();
        engine::Transform& t = roads[i]->transform();
        const float z = previous.position().z + roadLength[(i - 1) % n];
        t.setPosition({0.0f, t.position().y, z});
    }
}

void BL_RoadPooling::update() {
    // The camera may come into the scene after the road: look again until there is one.
    if (!animateNow || roadLength.empty() || !findReference()) return;
    const float referenceZ = reference->transform().position().z;
    const float poolSize = static_cast<float>(roads.size());
    for (const engine::Handle<engine::SceneObject>& road : roads) {
        const float length = roadLength[static_cast<size_t>(index)];
        if (engine::SceneObject* segment = road.get()) {
            engine::Transform& t = segment->transform();
            const glm::vec3 p = t.position();
            // With 20 segments of 30 m each, the one at z = 0 moves once the reference is beyond
            // 60, and lands at 600, directly behind the last one's start at 570 plus its length.
            if (referenceZ > p.z + 2.0f * length) t.setPosition({0.0f, p.y, p.z + length * poolSize});
        }
        // Advances even when a segment's object is gone, so the later segments still get their own
        // lengths. The pool holds whole sets of templates, so the cursor is back at 0 after each
        // pass.
        index = (index + 1) % static_cast<int>(roadLength.size());
    }
}

}  // namespace game
