#pragma once
// The wheels: a tyre and a rim in one of six styles, built round the x axis (the axle) and
// centred on it, so a wheel model turns it by rotating about its own x. Drawn in one white
// material; the tyre and rim colours are the mesh's vertex colours.
//
// The wheel catalogue's templates ("Wheel_Classic" ... "Wheel_Split") are one wheel each,
// at the catalogue's common size: fitting one to a car sets the car's wheel radius to it.
#include <string>

#include "engine/render/Mesh.h"

namespace content::cars {

enum class RimStyle { Classic, Sport, Spoke, Mesh, Turbine, Split };
constexpr RimStyle kRimStyles[] = {RimStyle::Classic, RimStyle::Sport,   RimStyle::Spoke,
                                   RimStyle::Mesh,    RimStyle::Turbine, RimStyle::Split};

constexpr float kCatalogueWheelRadius = 0.34f;  // m
constexpr float kCatalogueWheelWidth = 0.24f;   // m

// "Wheel_" followed by the style's name.
std::string wheelTemplateName(RimStyle style);

// Radius: of the tyre's tread (m); width: across the tyre (m).
engine::MeshPtr wheelMesh(RimStyle style, float radius, float width);

// A plain wheel for traffic: a tyre and a flat hub disc in a few dozen triangles.
engine::MeshPtr plainWheelMesh(float radius, float width, const engine::Color& hub);

// Registers the six catalogue wheel templates unless already registered.
void registerWheelTemplates();

}  // namespace content::cars
