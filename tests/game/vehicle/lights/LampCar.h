#pragma once
// The vehicle test car with lamps of our choosing: each lamp is an object under the car root
// with a light and a VX_Light, added while the car is built so the controller lists it.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "game/vehicle/controller/CarFixture.h"
#include "game/vehicle/lights/VX_Light.h"

namespace lamptest {

using LampType = game::VX_Light::LightType;

struct LampPlacement {
    std::string name;
    LampType type;
    glm::vec3 at;  // car-local position
};

struct LampCar {
    vehicletest::TestCar car;
    std::vector<game::VX_Light*> lamps;  // in the order asked for

    engine::Light& light(size_t i) const { return *lamps[i]->getComponent<engine::Light>(); }
    float intensity(size_t i) const { return light(i).intensity(); }
};

class LampWorld : public vehicletest::CarWorld {
protected:
    // The car stands at `at`; cars of one test stand apart so they do not touch.
    LampCar lampCar(const std::vector<LampPlacement>& placements,
                    const std::function<void(game::VX_CarControllerV3&)>& author = {},
                    const glm::vec3& at = glm::vec3(0.0f)) {
        LampCar made;
        made.car = makeCar(at, {1, 0, 0, 0}, [&](game::VX_CarControllerV3& car) {
            for (const LampPlacement& s : placements) {
                auto& o = car.scene().createObject(s.name, &car.object());
                o.transform().setLocalPosition(s.at);
                auto& l = o.addComponent<engine::Light>();
                l.type = engine::LightType::Spot;
                auto& vx = o.addComponent<game::VX_Light>();
                vx.lightType = s.type;
                made.lamps.push_back(&vx);
            }
            if (author) author(car);
        });
        return made;
    }
};

}  // namespace lamptest
