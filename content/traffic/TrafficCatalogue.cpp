/*
 * Holds the figures of five road vehicles and hands them out as one shared list. Each builder
 * function fills a TrafficFigures with collider size, driving values and wheel layout, then lays
 * out the shell as lofted parts and adds plain boxes for bumpers and similar details. Sections are
 * placed along z with +z forward, so each part's keys run from the rear to the front. The overall
 * size and the shell are entered separately, so a change to one has to be carried over to the
 * other by hand.
 */
#include "content/traffic/TrafficCatalogue.h"

#include "content/cars/Loft.h"
#include "content/cars/bodies/BodyKit.h"
#include "content/traffic/TrafficSounds.h"

namespace content::traffic {
namespace {

using cars::Detail;
using cars::Section;
using cars::Surface;
using cars::bodies::at;
using cars::bodies::glass;
using cars::bodies::glasshouse;

// A saloon: bonnet, glasshouse and boot.
TrafficFigures car() {
    // Fields not set keep the defaults of TrafficFigures: the ground clearance stays at 0.08 m for
    // all five vehicles, and the dark trim colour for all but the lorry.
    TrafficFigures f;
    f.name = "Traffic_Car";
    // The shell has to fill the same box as these figures: its widest half-width of 0.9 is half of
    // 1.8, its roof reaches 1.45, and its end sections at z -2.2 and 2.2 lie 4.4 apart.
    f.size = {1.8f, 1.45f, 4.4f};
    f.mass = 1300.0f;
    f.cruisingSpeed = 23.0f;
    f.bodyColor = {0.75f, 0.1f, 0.1f, 1.0f};
    f.wheelRadius = 0.31f;
    f.wheelbase = 2.65f;
    f.lampHeight = 0.7f;
    // This is only a name; registerTrafficSounds has to register the clip under it before the
    // sound can be found.
    f.engineClip = kEngineClip;
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.06f, 0.06f, 0.1f};
    // In the second part, a band's look holds from its z until the next band starts. The first
    // flag glazes the sides, the second the sloping faces on top. The rear window therefore covers
    // z -1.45 to -0.75, the roof stays painted up to 0.3, and the windscreen runs from there to
    // the front.
    f.shell = {
        {cars::keysOf({at(base, -2.2f, 0.3f, 0.88f, 0.82f), at(base, -2.1f, 0.22f, 0.92f, 0.9f),
                       at(base, 1.9f, 0.22f, 0.86f, 0.9f), at(base, 2.2f, 0.3f, 0.72f, 0.8f)}),
         true},
        {cars::keysOf({glass(-1.45f, 0.9f, 0.94f, 0.8f, 0.05f), glass(-0.75f, 0.88f, 1.45f, 0.8f, 0.16f),
                       glass(0.3f, 0.88f, 1.45f, 0.8f, 0.16f), glass(1.05f, 0.84f, 0.88f, 0.82f, 0.05f)},
                      {{-1.45f, glasshouse(false, true)},
                       {-1.0f, glasshouse(true, true)},
                       {-0.75f, glasshouse(true, false)},
                       {0.3f, glasshouse(true, true)}})},
    };
    // Centred on z 2.16 and 0.1 deep, the bumper reaches 2.21, just beyond the shell's end at 2.2,
    // so it shows in front of the paint.
    f.details = {{Surface::Trim, {1.7f, 0.18f, 0.1f}, {0.0f, 0.38f, 2.16f}},
                 {Surface::Trim, {1.7f, 0.18f, 0.1f}, {0.0f, 0.38f, -2.16f}}};
    return f;
}

// A tall estate on bigger wheels, with an upright tailgate.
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
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.06f, 0.06f, 0.12f};
    // The upper part still stands 0.6 m tall where it ends at the back, from 1.1 to 1.7, so its
    // rear cap is the tailgate window and has to be glass. The unglazed band from -0.1 to 0.0 is
    // the pillar between the side windows.
    f.shell = {
        {cars::keysOf({at(base, -2.4f, 0.45f, 1.1f, 0.9f), at(base, -2.3f, 0.36f, 1.15f, 0.975f),
                       at(base, 2.1f, 0.36f, 1.1f, 0.975f), at(base, 2.4f, 0.44f, 0.98f, 0.9f)}),
         true},
        {cars::keysOf({glass(-2.28f, 1.1f, 1.7f, 0.9f, 0.1f), glass(-2.12f, 1.1f, 1.8f, 0.9f, 0.12f),
                       glass(0.4f, 1.1f, 1.8f, 0.91f, 0.12f), glass(1.3f, 1.06f, 1.1f, 0.92f, 0.05f)},
                      {{-2.28f, glasshouse(false, false)},
                       {-2.0f, glasshouse(true, false)},
                       {-0.1f, glasshouse(false, false)},
                       {0.0f, glasshouse(true, false)},
                       {0.4f, glasshouse(true, true)}}),
         false, Surface::Glass, Surface::Glass},
    };
    f.details = {{Surface::Trim, {1.85f, 0.24f, 0.1f}, {0.0f, 0.5f, 2.36f}},
                 {Surface::Trim, {1.85f, 0.24f, 0.1f}, {0.0f, 0.52f, -2.36f}}};
    return f;
}

// A panel van: a short bonnet, a sloping windscreen and a tall, windowless load box.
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
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.55f, 0.03f, 0.04f, 0.1f};
    // The upper part starts at 1.26, below the lower body's top at 1.3, so the two overlap and
    // leave no gap. The windscreen falls from 2.3 at z 1.3 to 1.4 at z 2.32.
    f.shell = {
        {cars::keysOf({at(base, -2.65f, 0.36f, 1.3f, 0.97f), at(base, -2.56f, 0.3f, 1.3f, 1.0f),
                       at(base, 2.3f, 0.3f, 1.3f, 1.0f), at(base, 2.65f, 0.38f, 1.12f, 0.93f)}),
         true},
        {cars::keysOf({glass(-2.6f, 1.26f, 2.24f, 0.98f, 0.03f, 0.12f), glass(-2.5f, 1.26f, 2.3f, 0.99f, 0.04f, 0.12f),
                       glass(1.3f, 1.26f, 2.3f, 0.99f, 0.04f, 0.12f), glass(2.32f, 1.24f, 1.4f, 0.99f, 0.05f)},
                      {{-2.6f, glasshouse(false, false)},  // the load box
                       {1.0f, glasshouse(true, false)},    // cab door windows
                       {1.3f, glasshouse(true, true)}})},  // windscreen
    };
    f.details = {{Surface::Trim, {1.95f, 0.22f, 0.1f}, {0.0f, 0.45f, 2.6f}},
                 {Surface::Trim, {1.95f, 0.22f, 0.1f}, {0.0f, 0.45f, -2.6f}},
                 {Surface::Trim, {0.06f, 0.22f, 0.1f}, {0.99f, 1.7f, 2.1f}, true}};  // mirrors
    return f;
}

// A rigid lorry: a flat-fronted cab ahead of a tall box body on a chassis.
TrafficFigures truck() {
    TrafficFigures f;
    f.name = "Traffic_Truck";
    f.size = {2.5f, 3.6f, 9.0f};
    f.mass = 9000.0f;
    f.cruisingSpeed = 16.0f;
    f.bodyColor = {0.95f, 0.6f, 0.1f, 1.0f};
    // The chassis and bumper boxes are Trim as well, so they take this colour too.
    f.trimColor = {0.78f, 0.79f, 0.8f, 1.0f};  // an aluminium box
    f.wheelRadius = 0.5f;
    f.wheelbase = 5.5f;
    f.lampHeight = 1.0f;
    f.engineClip = kHeavyEngineClip;
    const Section cab{0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.03f, 0.03f, 0.12f};
    const Section box{0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.04f};
    // The cab ends at z 2.3 and the box starts at 2.15, which leaves a visible gap of 0.15 m
    // between them.
    f.shell = {
        {cars::keysOf({at(cab, 2.3f, 0.55f, 1.62f, 1.2f), at(cab, 4.38f, 0.55f, 1.62f, 1.22f),
                       at(cab, 4.5f, 0.6f, 1.52f, 1.16f)}),
         true},
        {cars::keysOf({glass(2.3f, 1.56f, 3.0f, 1.2f, 0.05f, 0.15f), glass(4.15f, 1.56f, 3.0f, 1.2f, 0.05f, 0.15f),
                       glass(4.45f, 1.56f, 1.9f, 1.2f, 0.05f, 0.1f)},
                      {{2.3f, glasshouse(false, false)},
                       {3.5f, glasshouse(true, false)},     // door windows
                       {4.15f, glasshouse(true, true)}}),   // upright windscreen
         false, Surface::Glass},
        {cars::keysOf({at(box, -4.5f, 1.0f, 3.6f, 1.25f), at(box, 2.15f, 1.0f, 3.6f, 1.25f)}), false, Surface::Trim,
         Surface::Trim},
    };
    // Index 2 is the box body, so this line depends on the order of the parts above. The caps
    // colour only the ends; the faces along the length take their surface from each key's look.
    for (cars::LoftKey& k : f.shell[2].keys) k.look = {Surface::Trim, Surface::Trim, Surface::Trim, Surface::Trim};
    // The chassis spans z -4.4 to 4.4 and so bridges the gap between cab and box.
    f.details = {{Surface::Trim, {2.3f, 0.3f, 8.8f}, {0.0f, 0.6f, 0.0f}},      // chassis
                 {Surface::Trim, {2.4f, 0.28f, 0.12f}, {0.0f, 0.62f, 4.45f}}};  // front bumper
    return f;
}

// A coach: a long, flat-ended body with a band of windows down both sides.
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
    const Section lower{0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.02f, 0.03f, 0.08f};
    const Section roof{0.0f, 0.0f, 0.0f, 0.0f, 0.15f, 0.1f, 0.0f, 0.25f};
    // Keeps the rear corners solid up to the first window at -5.5. Bands have to be added in
    // rising z.
    std::vector<cars::Band> windows{{-5.95f, glasshouse(false, false)}};
    for (float z = -5.5f; z < 5.0f; z += 2.6f) {  // windows between thin pillars
        // Each window is 2.45 m long and the step is 2.6, which leaves a 0.15 m pillar: the first
        // runs from -5.5 to -3.05 and the next starts at -2.9.
        windows.push_back({z, glasshouse(true, false)});
        windows.push_back({z + 2.45f, glasshouse(false, false)});
    }
    // Three stacked parts overlap by 5 cm: the glass spans 1.4 to 2.5, between a lower body that
    // ends at 1.45 and a roof that starts at 2.45. The glass caps form the windscreen and the rear
    // window.
    f.shell = {
        {cars::keysOf({at(lower, -6.0f, 0.4f, 1.45f, 1.24f), at(lower, -5.9f, 0.35f, 1.45f, 1.275f),
                       at(lower, 5.9f, 0.35f, 1.45f, 1.275f), at(lower, 6.0f, 0.4f, 1.45f, 1.24f)}),
         true},
        {cars::keysOf({glass(-5.96f, 1.4f, 2.5f, 1.265f, 0.0f, 0.03f), glass(5.96f, 1.4f, 2.5f, 1.265f, 0.0f, 0.03f)},
                      windows),
         false, Surface::Glass, Surface::Glass},
        {cars::keysOf({at(roof, -6.0f, 2.45f, 3.14f, 1.24f), at(roof, -5.9f, 2.45f, 3.2f, 1.275f),
                       at(roof, 5.9f, 2.45f, 3.2f, 1.275f), at(roof, 6.0f, 2.45f, 3.14f, 1.24f)})},
    };
    f.details = {{Surface::Trim, {2.5f, 0.3f, 0.08f}, {0.0f, 0.55f, 6.0f}},
                 {Surface::Trim, {2.5f, 0.3f, 0.08f}, {0.0f, 0.55f, -6.0f}}};
    return f;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The order has to stay in step with the default mix.
const std::vector<TrafficFigures>& trafficCatalogue() {
    static const std::vector<TrafficFigures> catalogue = {car(), suv(), van(), truck(), bus()};
    return catalogue;
}

}  // namespace content::traffic
