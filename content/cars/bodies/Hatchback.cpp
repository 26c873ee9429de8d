/*
 * Fills in one BodyDesign for the short car and returns it by value; what is set here is figures,
 * not geometry. The lower body and the glasshouse are separate lists of cross-sections, both
 * running from tail to nose in rising z, and the details and lamps are placed to suit those
 * shapes. Moving a section therefore means checking the parts that sit on it.
 */
#include "content/cars/bodies/BodyKit.h"
#include "content/cars/bodies/BodyStyles.h"

namespace content::cars::bodies {

BodyDesign hatchback() {
    BodyDesign d;
    d.style = "Hatchback";
    d.wheels = {2.5f, 1.48f, 0.3f};
    // at() copies this and replaces z, bottom, top and halfWidth, so just the remaining shape
    // figures carry through to the sections below.
    const Section base{0.0f, 0.0f, 0.0f, 0.0f, 0.55f, 0.06f, 0.07f, 0.12f};
    d.lowerBody = keysOf({
        at(base, -1.9f, 0.3f, 0.94f, 0.8f),   // tailgate's foot and bumper
        at(base, -1.78f, 0.22f, 0.99f, 0.85f),
        at(base, -1.2f, 0.2f, 1.0f, 0.86f),
        at(base, 0.95f, 0.2f, 0.96f, 0.86f),  // the cowl
        at(base, 1.8f, 0.22f, 0.8f, 0.84f),   // short, sloping bonnet
        at(base, 2.05f, 0.28f, 0.68f, 0.74f), // the nose
    });
    // The glass starts slightly below the bodywork's top, so no gap shows: at z = -1.65 its foot
    // is 0.96, where the lower body reaches about 0.99.
    d.glasshouse = keysOf(
        {
            glass(-1.82f, 0.95f, 1.36f, 0.72f, 0.1f),  // upright tailgate glass (the rear cap)
            glass(-1.65f, 0.96f, 1.48f, 0.75f, 0.14f),
            glass(0.3f, 0.96f, 1.48f, 0.77f, 0.14f),
            glass(0.98f, 0.93f, 0.97f, 0.79f, 0.05f),  // windscreen's foot
        },
        {{-1.82f, glasshouse(false, false)},  // C-pillar
         {-1.5f, glasshouse(true, false)},
         {-0.35f, glasshouse(false, false)},  // B-pillar
         {-0.25f, glasshouse(true, false)},
         {0.3f, glasshouse(true, true)}});    // windscreen
    // The roof spoiler's height of 1.48 matches the roof sections above.
    d.details = {
        {Surface::Trim, {1.5f, 0.2f, 0.1f}, {0.0f, 0.36f, 2.0f}},     // front bumper
        {Surface::Trim, {0.8f, 0.12f, 0.04f}, {0.0f, 0.52f, 2.05f}},  // grille
        {Surface::Trim, {1.5f, 0.2f, 0.1f}, {0.0f, 0.38f, -1.87f}},   // rear bumper
        {Surface::Paint, {1.3f, 0.05f, 0.22f}, {0.0f, 1.48f, -1.72f}},  // roof spoiler
        mirrors(0.88f, 1.05f, 0.82f),
    };
    d.lamps.headlight = {0.56f, 0.64f, {0.3f, 0.12f}};
    d.lamps.frontIndicator = {0.68f, 0.56f, {0.08f, 0.06f}};
    d.lamps.brakeLight = {0.66f, 0.86f, {0.14f, 0.2f}};  // tall tail lamps beside the tailgate
    d.lamps.rearIndicator = {0.66f, 0.7f, {0.12f, 0.06f}};
    d.lamps.reverseLight = {0.36f, 0.78f, {0.1f, 0.06f}};
    d.lamps.exhaustX = 0.45f;
    d.lamps.exhaustY = 0.28f;
    return d;
}

}  // namespace content::cars::bodies
