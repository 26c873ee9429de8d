#include "content/cars/bodies/BodyKit.h"
#include "content/cars/bodies/BodyStyles.h"

namespace content::cars::bodies {

BodyDesign muscle() {
    BodyDesign d;
    d.style = "Muscle";
    d.wheels = {2.8f, 1.62f, 0.34f};
    // Slab sides with tight corners: a square car.
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.62f, 0.04f, 0.06f, 0.07f};
    d.lowerBody = keysOf({
        at(base, -2.35f, 0.3f, 0.97f, 0.9f),   // squared-off tail
        at(base, -2.26f, 0.24f, 1.0f, 0.94f),
        at(base, -1.5f, 0.24f, 1.0f, 0.95f),   // short boot deck
        at(base, 0.55f, 0.24f, 0.98f, 0.95f),  // the cowl
        at(base, 2.25f, 0.26f, 0.93f, 0.94f),  // long, flat bonnet
        at(base, 2.45f, 0.3f, 0.85f, 0.9f),    // blunt nose
    });
    d.glasshouse = keysOf(
        {
            glass(-1.55f, 0.98f, 1.02f, 0.82f, 0.04f),  // rear window's foot
            glass(-0.85f, 0.98f, 1.36f, 0.84f, 0.16f, 0.06f),
            glass(0.15f, 0.98f, 1.36f, 0.84f, 0.16f, 0.06f),
            glass(0.9f, 0.96f, 1.0f, 0.86f, 0.04f),     // windscreen's foot
        },
        {{-1.55f, glasshouse(false, true)},    // rear window over broad sail panels
         {-0.95f, glasshouse(true, true)},
         {-0.85f, glasshouse(true, false)},
         {0.15f, glasshouse(true, true)}});    // windscreen
    d.details = {
        {Surface::Trim, {1.86f, 0.14f, 0.12f}, {0.0f, 0.4f, 2.42f}},    // chrome-less bumper bar
        {Surface::Trim, {1.3f, 0.26f, 0.04f}, {0.0f, 0.62f, 2.45f}},    // full-width grille
        {Surface::Trim, {1.86f, 0.14f, 0.12f}, {0.0f, 0.42f, -2.32f}},  // rear bumper bar
        {Surface::Paint, {0.7f, 0.09f, 0.9f}, {0.0f, 1.0f, 1.3f}},      // bonnet scoop
        {Surface::Trim, {0.5f, 0.06f, 0.03f}, {0.0f, 1.02f, 1.76f}},    // its mouth
        {Surface::Paint, {1.7f, 0.07f, 0.16f}, {0.0f, 1.03f, -2.2f}},   // ducktail
        mirrors(0.99f, 1.08f, 0.8f),
    };
    d.lamps.headlight = {0.7f, 0.66f, {0.18f, 0.16f}};  // round lamps at the grille's ends
    d.lamps.frontIndicator = {0.55f, 0.42f, {0.14f, 0.05f}};
    d.lamps.brakeLight = {0.62f, 0.8f, {0.46f, 0.12f}};  // broad tail-lamp bars
    d.lamps.rearIndicator = {0.84f, 0.8f, {0.06f, 0.1f}};
    d.lamps.reverseLight = {0.46f, 0.62f, {0.12f, 0.06f}};  // under the tail-lamp bars
    d.lamps.exhaustX = 0.62f;
    d.lamps.exhaustY = 0.3f;
    return d;
}

}  // namespace content::cars::bodies
