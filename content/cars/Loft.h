#pragma once
// A lofted shell: cross-sections across the car at points along it, joined into one
// closed surface. Each section is a rounded box that is widest at its shoulder line and
// narrows towards its top (tumblehome) and bottom, so a handful of sections give a body
// its profile (bonnet, roof, boot), its plan (a tapering nose) and its section (round
// shoulders). Between the authored keys the shell is resampled every few decimetres,
// so dents find vertices to move, and more finely over the wheel arches cut into its
// bottom edge.
#include <vector>

#include "content/cars/BodyMesh.h"

namespace content::cars {

struct Section {
    float z = 0.0f;            // m along the car, + forward
    float bottom = 0.3f;       // m above the ground
    float top = 1.0f;          // m above the ground
    float halfWidth = 0.9f;    // m at the shoulder
    float shoulder = 0.5f;     // where the side is widest: share of the height, 0 bottom .. 1 top
    float topInset = 0.06f;    // m the top corners sit inside the shoulder (tumblehome)
    float bottomInset = 0.06f; // m the bottom edge tucks in under the shoulder
    float radius = 0.1f;       // m, rounding of the top corners; the bottom ones take half
};

// The surface of each part of a band of the shell's outline, from one key to the next.
struct BandLook {
    Surface bottom = Surface::Trim;  // underside and lower corners
    Surface side = Surface::Paint;   // from the lower corner to the upper one
    Surface corner = Surface::Paint; // the rounded upper corners (pillars and roof rails on a glasshouse)
    Surface top = Surface::Paint;
};

struct LoftKey {
    Section section;
    BandLook look;  // from this key to the next
};

// A wheel arch: the shell's bottom edge rises over a circle around the wheel's axle.
struct Arch {
    float z = 0.0f;        // m, axle
    float centreY = 0.3f;  // m, axle height
    float radius = 0.38f;  // m, the tyre's radius plus its clearance
};

struct LoftOptions {
    int cornerSegments = 3;       // per rounded corner
    float maxStationGap = 0.3f;   // m between resampled sections
    int archSamples = 8;          // sections across each arch, less one
    std::vector<Arch> arches;
    Surface frontCap = Surface::Paint;  // the face closing the forward end
    Surface rearCap = Surface::Paint;
};

// A look that starts at fromZ and holds until the next band's start.
struct Band {
    float fromZ = -100.0f;  // m
    BandLook look;
};

// Keys for a shape of sections (sorted rear to front) drawn in bands (sorted by fromZ):
// every section of the shape, plus one where each band starts; each key takes the look
// of the band it lies in (the default look before the first).
std::vector<LoftKey> keysOf(const std::vector<Section>& shape, const std::vector<Band>& bands = {});

// The section at z between the keys (sorted by z), each figure interpolated linearly;
// outside the keys the nearest one. No arch cut.
Section sectionAt(const std::vector<LoftKey>& keys, float z);

// Adds the shell of the keys (at least two, sorted by z from rear to front) to the mesh.
void addLoft(BodyMeshData& mesh, const std::vector<LoftKey>& keys, const LoftOptions& options);

}  // namespace content::cars
