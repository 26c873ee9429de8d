/*
 * Fills in one BodyDesign for the tall car and returns it by value. Body and glass are described
 * by cross-sections ordered from tail to nose, and a second list changes the glass's look along z
 * without needing a section at each change. Trim and lamps carry their own absolute positions, so
 * they do not follow when a section is moved.
 */
#include "content/cars/bodies/BodyKit.h"
#include "content/cars/bodies/BodyStyles.h"

namespace content::cars::bodies {

BodyDesign suv() {
    BodyDesign d;
    d.style = "SUV";
    d.wheels = {2.85f, 1.66f, 0.38f};
    d.archClearance = 0.07f;
    // The z, bottom, top and halfWidth here are placeholders that at() overwrites for each
    // section.
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.06f, 0.06f, 0.12f};
    d.lowerBody = keysOf({
        at(base, -2.33f, 0.42f, 1.14f, 0.92f),  // tailgate's foot
        at(base, -2.24f, 0.36f, 1.18f, 0.97f),
        at(base, -1.5f, 0.34f, 1.18f, 0.98f),
        at(base, 1.0f, 0.34f, 1.15f, 0.98f),    // the cowl
        at(base, 2.1f, 0.36f, 1.07f, 0.97f),    // tall, short bonnet
        at(base, 2.38f, 0.42f, 0.98f, 0.9f),    // upright nose
    });
    // A look holds until the next entry: the B-pillar starts at -0.1 and gives way to glass at
    // 0.0, making it 0.1 m long.
    d.glasshouse = keysOf(
        {
            glass(-2.24f, 1.13f, 1.68f, 0.86f, 0.1f),  // upright tailgate glass (the rear cap)
            glass(-2.05f, 1.14f, 1.75f, 0.88f, 0.12f),
            glass(0.3f, 1.14f, 1.75f, 0.89f, 0.12f),
            glass(1.25f, 1.12f, 1.16f, 0.9f, 0.05f),   // windscreen's foot
        },
        {{-2.24f, glasshouse(false, false)},  // D-pillar
         {-1.95f, glasshouse(true, false)},
         {-1.05f, glasshouse(false, false)},  // C-pillar
         {-0.95f, glasshouse(true, false)},
         {-0.1f, glasshouse(false, false)},   // B-pillar
         {0.0f, glasshouse(true, false)},
         {0.3f, glasshouse(true, true)}});    // windscreen
    // The roof rails' height of 1.78 goes with the 1.75 roof, so raise both together. A trailing
    // true makes a pair, one on each side.
    d.details = {
        {Surface::Trim, {1.8f, 0.26f, 0.12f}, {0.0f, 0.5f, 2.34f}},     // front bumper and guard
        {Surface::Trim, {1.1f, 0.24f, 0.04f}, {0.0f, 0.8f, 2.38f}},     // tall grille
        {Surface::Trim, {1.8f, 0.24f, 0.12f}, {0.0f, 0.52f, -2.3f}},    // rear bumper
        {Surface::Trim, {0.06f, 0.06f, 2.6f}, {0.66f, 1.78f, -0.8f}, true},  // roof rails
        {Surface::Trim, {0.08f, 0.12f, 4.2f}, {0.99f, 0.48f, 0.0f}, true},   // sill cladding
        mirrors(1.0f, 1.28f, 1.12f),
    };
    d.lamps.headlight = {0.66f, 0.92f, {0.34f, 0.14f}};
    d.lamps.frontIndicator = {0.8f, 0.84f, {0.08f, 0.08f}};
    d.lamps.brakeLight = {0.74f, 1.02f, {0.16f, 0.26f}};  // tall lamps up the tailgate's sides
    d.lamps.rearIndicator = {0.74f, 0.82f, {0.14f, 0.06f}};
    d.lamps.reverseLight = {0.5f, 0.72f, {0.12f, 0.06f}};
    d.lamps.exhaustX = 0.55f;
    d.lamps.exhaustY = 0.4f;
    return d;
}

}  // namespace content::cars::bodies
