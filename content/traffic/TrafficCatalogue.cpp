#include "content/traffic/TrafficCatalogue.h"

#include "content/traffic/TrafficSounds.h"

namespace content::traffic {
namespace {

using Paint = ModelBox::Paint;

// A saloon: a low body with a glasshouse set back from the bonnet.
TrafficFigures car() {
    TrafficFigures f;
    f.name = "Traffic_Car";
    f.size = {1.8f, 1.45f, 4.4f};
    f.mass = 1300.0f;
    f.cruisingSpeed = 23.0f;
    f.bodyColor = {0.75f, 0.1f, 0.1f, 1.0f};
    f.wheelRadius = 0.31f;
    f.wheelbase = 2.65f;
    f.lampHeight = 0.7f;
    f.engineClip = kEngineClip;
    f.model = {{{1.8f, 0.6f, 4.4f}, {0.0f, 0.55f, 0.0f}, Paint::Body},
               {{1.55f, 0.55f, 2.2f}, {0.0f, 1.12f, -0.25f}, Paint::Glass},
               {{1.84f, 0.2f, 0.15f}, {0.0f, 0.4f, 2.13f}, Paint::Trim},
               {{1.84f, 0.2f, 0.15f}, {0.0f, 0.4f, -2.13f}, Paint::Trim}};
    return f;
}

// A tall estate on bigger wheels.
TrafficFigures suv() {
    TrafficFigures f;
    f.name = "Traffic_SUV";
    f.size = {1.95f, 1.8f, 4.8f};
    f.mass = 2000.0f;
    f.cruisingSpeed = 22.0f;
    f.bodyColor = {0.12f, 0.2f, 0.35f, 1.0f};
    f.wheelRadius = 0.38f;
    f.wheelbase = 2.85f;
    f.lampHeight = 0.9f;
    f.engineClip = kEngineClip;
    f.model = {{{1.95f, 0.85f, 4.8f}, {0.0f, 0.73f, 0.0f}, Paint::Body},
               {{1.8f, 0.65f, 3.2f}, {0.0f, 1.47f, -0.4f}, Paint::Glass},
               {{1.97f, 0.25f, 0.15f}, {0.0f, 0.5f, 2.33f}, Paint::Trim}};
    return f;
}

// A panel van: one tall box with a windscreen band at the front.
TrafficFigures van() {
    TrafficFigures f;
    f.name = "Traffic_Van";
    f.size = {2.0f, 2.3f, 5.3f};
    f.mass = 2600.0f;
    f.cruisingSpeed = 20.0f;
    f.bodyColor = {0.92f, 0.92f, 0.9f, 1.0f};
    f.wheelRadius = 0.36f;
    f.wheelbase = 3.3f;
    f.lampHeight = 0.85f;
    f.engineClip = kEngineClip;
    f.model = {{{2.0f, 2.0f, 5.3f}, {0.0f, 1.3f, 0.0f}, Paint::Body},
               {{2.02f, 0.6f, 0.9f}, {0.0f, 1.75f, 2.0f}, Paint::Glass}};
    return f;
}

// A rigid lorry: a cab at the front and a box body behind it.
TrafficFigures truck() {
    TrafficFigures f;
    f.name = "Traffic_Truck";
    f.size = {2.5f, 3.6f, 9.0f};
    f.mass = 9000.0f;
    f.cruisingSpeed = 16.0f;
    f.bodyColor = {0.95f, 0.6f, 0.1f, 1.0f};
    f.wheelRadius = 0.5f;
    f.wheelbase = 5.5f;
    f.lampHeight = 1.0f;
    f.engineClip = kHeavyEngineClip;
    f.model = {{{2.45f, 2.6f, 2.2f}, {0.0f, 1.75f, 3.4f}, Paint::Body},
               {{2.47f, 0.8f, 0.3f}, {0.0f, 2.5f, 4.35f}, Paint::Glass},
               {{2.5f, 3.0f, 6.6f}, {0.0f, 2.1f, -1.2f}, Paint::Trim},
               {{2.3f, 0.3f, 8.8f}, {0.0f, 0.6f, 0.0f}, Paint::Trim}};
    return f;
}

// A coach: a long box with a window band down both sides.
TrafficFigures bus() {
    TrafficFigures f;
    f.name = "Traffic_Bus";
    f.size = {2.55f, 3.2f, 12.0f};
    f.mass = 12000.0f;
    f.cruisingSpeed = 15.0f;
    f.bodyColor = {0.1f, 0.45f, 0.3f, 1.0f};
    f.wheelRadius = 0.5f;
    f.wheelbase = 6.5f;
    f.lampHeight = 0.9f;
    f.engineClip = kHeavyEngineClip;
    f.model = {{{2.55f, 2.85f, 12.0f}, {0.0f, 1.78f, 0.0f}, Paint::Body},
               {{2.57f, 0.9f, 10.5f}, {0.0f, 2.3f, -0.4f}, Paint::Glass}};
    return f;
}

}  // namespace

const std::vector<TrafficFigures>& trafficCatalogue() {
    static const std::vector<TrafficFigures> catalogue = {car(), suv(), van(), truck(), bus()};
    return catalogue;
}

}  // namespace content::traffic
