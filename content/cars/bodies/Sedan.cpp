#include "content/cars/bodies/BodyKit.h"
#include "content/cars/bodies/BodyStyles.h"

namespace content::cars::bodies {

BodyDesign sedan() {
    BodyDesign d;
    d.style = "Sedan";
    d.wheels = {2.75f, 1.54f, 0.32f};
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.07f, 0.07f, 0.12f};
    d.lowerBody = keysOf({
        at(base, -2.3f, 0.32f, 0.93f, 0.8f),   // rear bumper
        at(base, -2.2f, 0.24f, 0.99f, 0.88f),
        at(base, -1.6f, 0.22f, 1.01f, 0.89f),  // boot lid
        at(base, 0.85f, 0.22f, 0.98f, 0.89f),  // the cowl
        at(base, 2.0f, 0.24f, 0.82f, 0.88f),   // bonnet
        at(base, 2.32f, 0.3f, 0.7f, 0.78f),    // the nose
    });
    d.glasshouse = keysOf(
        {
            glass(-1.6f, 0.98f, 1.02f, 0.78f, 0.05f),  // rear window's foot on the boot
            glass(-0.8f, 0.97f, 1.45f, 0.8f, 0.16f),
            glass(0.2f, 0.97f, 1.45f, 0.81f, 0.16f),
            glass(1.0f, 0.95f, 0.99f, 0.82f, 0.05f),   // windscreen's foot
        },
        {{-1.6f, glasshouse(false, true)},    // rear window above the C-pillars
         {-1.05f, glasshouse(true, true)},
         {-0.8f, glasshouse(true, false)},
         {-0.3f, glasshouse(false, false)},   // B-pillar
         {-0.2f, glasshouse(true, false)},
         {0.2f, glasshouse(true, true)}});    // windscreen
    d.details = {
        {Surface::Trim, {1.6f, 0.18f, 0.1f}, {0.0f, 0.38f, 2.27f}},    // front bumper
        {Surface::Trim, {0.9f, 0.14f, 0.04f}, {0.0f, 0.55f, 2.32f}},   // grille
        {Surface::Trim, {1.6f, 0.18f, 0.1f}, {0.0f, 0.4f, -2.26f}},    // rear bumper
        {Surface::Trim, {0.5f, 0.12f, 0.03f}, {0.0f, 0.68f, -2.29f}},  // number plate recess
        mirrors(0.93f, 1.06f, 0.88f),
    };
    d.lamps.headlight = {0.6f, 0.66f, {0.36f, 0.1f}};
    d.lamps.frontIndicator = {0.72f, 0.58f, {0.1f, 0.05f}};
    d.lamps.brakeLight = {0.6f, 0.85f, {0.34f, 0.1f}};  // wide, low tail lamps across the boot
    d.lamps.rearIndicator = {0.7f, 0.76f, {0.12f, 0.05f}};
    d.lamps.reverseLight = {0.36f, 0.85f, {0.12f, 0.08f}};
    d.lamps.exhaustX = 0.5f;
    d.lamps.exhaustY = 0.3f;
    return d;
}

}  // namespace content::cars::bodies
