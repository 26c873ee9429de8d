#include "content/cars/bodies/BodyKit.h"
#include "content/cars/bodies/BodyStyles.h"

namespace content::cars::bodies {

BodyDesign supercar() {
    BodyDesign d;
    d.style = "Supercar";
    d.wheels = {2.65f, 1.66f, 0.34f};
    d.archClearance = 0.03f;
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.1f, 0.1f, 0.14f};
    d.lowerBody = keysOf({
        at(base, -2.18f, 0.26f, 0.86f, 0.92f),  // cut-off tail
        at(base, -2.06f, 0.18f, 0.92f, 0.99f),
        at(base, -1.2f, 0.16f, 0.95f, 1.0f),    // wide rear haunches
        at(base, -0.3f, 0.16f, 0.86f, 0.95f),   // waist, in front of the side intakes
        at(base, 0.9f, 0.16f, 0.76f, 0.98f),    // front arches
        at(base, 1.95f, 0.17f, 0.6f, 0.95f),
        at(base, 2.38f, 0.2f, 0.46f, 0.84f),    // the wedge's sharp nose
    });
    d.glasshouse = keysOf(
        {
            glass(-1.35f, 0.91f, 0.95f, 0.76f, 0.05f),    // engine cover's foot
            glass(-0.6f, 0.86f, 1.15f, 0.78f, 0.22f, 0.12f),
            glass(0.0f, 0.84f, 1.15f, 0.8f, 0.22f, 0.12f),
            glass(1.05f, 0.74f, 0.78f, 0.84f, 0.05f),     // cab-forward windscreen's foot
        },
        {{-1.35f, glasshouse(false, true)},  // glass engine cover
         {-0.85f, glasshouse(true, true)},
         {-0.6f, glasshouse(true, false)},
         {0.0f, glasshouse(true, true)}});   // long, raked windscreen
    d.details = {
        {Surface::Trim, {1.5f, 0.08f, 0.2f}, {0.0f, 0.2f, 2.28f}},        // front splitter
        {Surface::Trim, {0.9f, 0.1f, 0.04f}, {0.0f, 0.34f, 2.38f}},       // intake
        {Surface::Trim, {1.6f, 0.16f, 0.14f}, {0.0f, 0.32f, -2.13f}},     // diffuser
        {Surface::Trim, {0.06f, 0.22f, 0.6f}, {0.96f, 0.56f, -0.6f}, true},  // side intakes
        {Surface::Trim, {0.05f, 0.2f, 0.05f}, {0.5f, 1.02f, -1.95f}, true},  // wing struts
        {Surface::Paint, {1.8f, 0.04f, 0.32f}, {0.0f, 1.13f, -1.98f}},    // rear wing
        mirrors(0.95f, 0.92f, 0.78f),
    };
    d.lamps.headlight = {0.66f, 0.52f, {0.34f, 0.06f}};  // slit headlights high on the wedge
    d.lamps.frontIndicator = {0.74f, 0.42f, {0.12f, 0.04f}};
    d.lamps.brakeLight = {0.7f, 0.74f, {0.3f, 0.06f}};   // thin light bar at the tail's top
    d.lamps.rearIndicator = {0.72f, 0.64f, {0.14f, 0.04f}};
    d.lamps.reverseLight = {0.22f, 0.62f, {0.12f, 0.05f}};
    d.lamps.exhaustX = 0.0f;  // one central pipe in the diffuser
    d.lamps.exhaustY = 0.36f;
    return d;
}

}  // namespace content::cars::bodies
