#pragma once
// Shorthands the body styles share: a section from a style's common cross-section, the
// looks of a glasshouse's bands, and the details most bodies carry.
#include "content/cars/BodyDesign.h"

namespace content::cars::bodies {

// The style's common cross-section at z with its own heights and width.
inline Section at(const Section& base, float z, float bottom, float top, float halfWidth) {
    Section s = base;
    s.z = z;
    s.bottom = bottom;
    s.top = top;
    s.halfWidth = halfWidth;
    return s;
}

// A band of the glasshouse: glass or painted (a pillar) at the sides, glass (a windscreen
// or rear window) or painted (the roof) on top; the rounded edges are always painted, as
// pillars and roof rails.
inline BandLook glasshouse(bool sideGlass, bool topGlass) {
    BandLook look;
    look.bottom = Surface::Paint;
    look.side = sideGlass ? Surface::Glass : Surface::Paint;
    look.corner = Surface::Paint;
    look.top = topGlass ? Surface::Glass : Surface::Paint;
    return look;
}

// A glasshouse section: widest at its foot, leaning in by `inset` to its roof.
inline Section glass(float z, float bottom, float top, float halfWidth, float inset, float radius = 0.1f) {
    Section s;
    s.z = z;
    s.bottom = bottom;
    s.top = top;
    s.halfWidth = halfWidth;
    s.shoulder = 0.0f;
    s.topInset = inset;
    s.bottomInset = 0.0f;
    s.radius = radius;
    return s;
}

// The pair of door mirrors just behind the windscreen's foot.
inline Detail mirrors(float x, float y, float z) { return {Surface::Paint, {0.16f, 0.1f, 0.12f}, {x, y, z}, true}; }

}  // namespace content::cars::bodies
