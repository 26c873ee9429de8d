#pragma once
// The endless road: a fixed set of road segments laid end to end along +z, with the
// ones the camera has left behind moved to the front. Its presence also enables the
// stuck-car recovery and the road-edge steering limit.
//
// At creation every template is measured (the z size of its renderers' bounds: the
// first renderer plus those on the asphalt layer), roadAmountInPool copies of each are
// made under "All Roads" in the order A B A B ..., and the chain is laid out gap-free
// from the first copy's position. Every frame, a segment the reference has passed by
// more than two of its own lengths jumps forward by its length times the pool size.
// Segments are never created or destroyed after start-up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"

namespace engine {
class SceneObject;
}

namespace game {

class BL_RoadPooling : public engine::ComponentT<BL_RoadPooling> {
public:
    // One segment template, an object placed in the scene; it is deactivated once copied.
    struct RoadObjects {
        engine::Handle<engine::SceneObject> roadObject;
    };

    engine::Handle<engine::SceneObject> reference;  // the main camera's object unless authored
    bool animateNow = true;                         // segments are recycled only while set
    int roadAmountInPool = 10;                      // copies of each template
    std::vector<float> roadLength;                  // m along z, per template, measured at creation
    engine::LayerMask asphaltLayer;                 // the drivable parts of a segment
    std::vector<RoadObjects> roadObjects;
    std::vector<engine::Handle<engine::SceneObject>> roads;  // every copy; roads[i] copies template i mod n
    float roadWidth = 13.5f;  // beyond ±roadWidth in x the driver may only steer back
    int index = 0;            // template cursor while walking roads

    // The z size of a template's renderers, measured on a temporary copy at the origin.
    float GetRoadLength(int roadIndex);

    void awake() override;
    void update() override;

private:
    void createPool();
    void layOut();
    bool findReference();
};

}  // namespace game
