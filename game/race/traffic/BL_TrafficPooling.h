#pragma once
// Keeps the highway full of traffic around the camera with a fixed set of vehicles. At
// the start it creates every traffic vehicle it will ever use and parks it; once the race
// has started, any vehicle more than 15 m behind or 325 m ahead of the reference (the
// main camera) is moved to a random lane 100 to 299 m ahead and reset. Nothing is created
// or destroyed during the run. One per race scene, found through Instance().
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
class BoxCollider;
}  // namespace engine

namespace game {

class BL_TrafficCar;

class BL_TrafficPooling : public engine::ComponentT<BL_TrafficPooling> {
public:
    // One kind of vehicle in the traffic mix: its template and how many copies to make.
    struct TrafficCars {
        engine::TemplateRef trafficCar;  // a template whose root carries BL_TrafficCar
        int frequence = 1;
    };

    static constexpr float kRecycleBehind = 15.0f;   // m behind the reference
    static constexpr float kRecycleAhead = 325.0f;   // m ahead of the reference
    static constexpr int kPlaceMinAhead = 100;       // m, whole metres
    static constexpr int kPlaceMaxAhead = 299;

    static BL_TrafficPooling* Instance();

    // The point distances are measured from: the main camera's, taken at the start (an
    // authored one stays when the scene has no main camera).
    engine::Handle<engine::SceneObject> reference;
    // One marker per lane, ordered by increasing x; only each marker's x is used.
    std::vector<engine::Handle<engine::SceneObject>> lines;
    std::vector<TrafficCars> trafficCars;
    // Every created vehicle, in creation order.
    std::vector<engine::Handle<BL_TrafficCar>> _trafficCars;

    // The race has started: vehicles are placed and recycled.
    bool animateNow() const;

    // Places one vehicle anew: a random lane, a random distance ahead, facing by mode; it
    // is parked again when it would sit inside another vehicle's look-ahead volume.
    void ReAlignTraffic(BL_TrafficCar& realignableObject);
    // Whether the owner of this look-ahead volume would stand inside the look-ahead
    // volume of another active vehicle.
    bool CheckIfClipping(const engine::BoxCollider& trafficCarBound) const;

    void start() override;
    void update() override;

private:
    void createPool();
};

}  // namespace game
