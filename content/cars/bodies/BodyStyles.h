#pragma once
// The six body styles of the player cars, one file each. Figures in metres, in the car
// root's space (origin on the ground midway between the axles, +z forward).
#include "content/cars/BodyDesign.h"

namespace content::cars::bodies {

BodyDesign hatchback();  // short, upright tailgate, small wheels
BodyDesign sedan();      // three boxes: bonnet, cabin, boot
BodyDesign coupe();      // long bonnet, low roof falling into a fastback
BodyDesign muscle();     // long flat bonnet, square haunches, short boot, scoop and ducktail
BodyDesign suv();        // tall, high off the road, upright tailgate, roof rails
BodyDesign supercar();   // low wedge, cab forward, wide haunches and a rear wing

}  // namespace content::cars::bodies
