#pragma once
// A coloured shape filling its rectangle, drawn as triangles with a one-pixel anti-aliased
// edge (plain rectangles are drawn crisp unless rotated), optionally textured by a picture
// stretched over the rectangle.
//
// Shapes: Plain, RoundedRect (cornerRadius), Circle (an ellipse for a non-square
// rectangle), Ring (thickness), and the icons Triangle (pointing up), Arrow (pointing right),
// Pause (two bars), Gear, Check and Cross; rotate the element for other directions.
//
// Fill: fillAmount 0..1 clips any shape. Horizontal fills from the left (reversed: from
// the right), Vertical from the bottom (reversed: from the top), Radial clockwise from
// radialStart degrees clockwise from the top (reversed: anticlockwise) around the
// rectangle's centre, for gauges. Hit testing uses the whole rectangle.
#include <memory>

#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class Shape { Plain, RoundedRect, Circle, Ring, Triangle, Arrow, Pause, Gear, Check, Cross };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public ComponentT<Image, Graphic> {
public:
    Shape shape = Shape::Plain;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillReversed = false;
    std::shared_ptr<const UiImage> picture;  // optional texture stretched over the rectangle

    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float units);  // canvas units, >= 0
    float thickness() const { return thickness_; }
    void setThickness(float units);  // ring and stroke icons, canvas units, > 0
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1
    float radialStart() const { return radialStart_; }
    void setRadialStart(float degrees);

    void populate(MeshWriter& writer) override;

private:
    bool accept(bool ok, const char* what);

    float cornerRadius_ = 16.0f;
    float thickness_ = 12.0f;
    float fillAmount_ = 1.0f;
    float radialStart_ = 0.0f;
    bool warned_ = false;
};

}  // namespace engine::ui
