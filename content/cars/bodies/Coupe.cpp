#include "content/cars/bodies/BodyKit.h"
#include "content/cars/bodies/BodyStyles.h"

namespace content::cars::bodies {

BodyDesign coupe() {
    BodyDesign d;
    d.style = "Coupe";
    d.wheels = {2.65f, 1.58f, 0.33f};
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.55f, 0.08f, 0.08f, 0.14f};
    d.lowerBody = keysOf({
        at(base, -2.13f, 0.3f, 0.9f, 0.84f),   // rear bumper
        at(base, -2.02f, 0.24f, 0.95f, 0.91f),
        at(base, -1.3f, 0.21f, 0.97f, 0.92f),  // rear haunches
        at(base, 0.6f, 0.21f, 0.92f, 0.9f),    // waist
        at(base, 1.95f, 0.23f, 0.76f, 0.89f),  // long bonnet
        at(base, 2.33f, 0.28f, 0.62f, 0.8f),   // the nose
    });
    d.glasshouse = keysOf(
        {
            glass(-1.95f, 0.93f, 0.97f, 0.8f, 0.05f),  // the fastback's foot at the tail
            glass(-0.55f, 0.92f, 1.33f, 0.8f, 0.2f),
            glass(0.1f, 0.92f, 1.33f, 0.8f, 0.2f),
            glass(1.05f, 0.88f, 0.92f, 0.82f, 0.05f),  // windscreen's foot
        },
        {{-1.95f, glasshouse(false, true)},   // long, sloping rear window over wide C-pillars
         {-1.15f, glasshouse(true, true)},
         {-0.55f, glasshouse(true, false)},
         {0.1f, glasshouse(true, true)}});    // windscreen
    d.details = {
        {Surface::Trim, {1.6f, 0.16f, 0.1f}, {0.0f, 0.34f, 2.28f}},    // front splitter and bumper
        {Surface::Trim, {1.0f, 0.1f, 0.04f}, {0.0f, 0.48f, 2.33f}},    // grille slot
        {Surface::Trim, {1.5f, 0.14f, 0.1f}, {0.0f, 0.36f, -2.1f}},    // rear diffuser
        {Surface::Paint, {1.3f, 0.04f, 0.14f}, {0.0f, 0.99f, -1.98f}}, // lip spoiler
        mirrors(0.95f, 0.99f, 0.95f),
    };
    d.lamps.headlight = {0.62f, 0.6f, {0.38f, 0.08f}};  // narrow, swept headlights
    d.lamps.frontIndicator = {0.74f, 0.54f, {0.1f, 0.04f}};
    d.lamps.brakeLight = {0.62f, 0.8f, {0.36f, 0.08f}};
    d.lamps.rearIndicator = {0.74f, 0.72f, {0.1f, 0.04f}};
    d.lamps.reverseLight = {0.3f, 0.76f, {0.14f, 0.06f}};
    d.lamps.exhaustX = 0.55f;
    d.lamps.exhaustY = 0.3f;
    return d;
}

}  // namespace content::cars::bodies
