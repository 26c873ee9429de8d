// The player's car templates in a picture: a camera level with the body, behind the car,
// sees the body's paint where the body is, and the sky above the car.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/physics/BoxCollider.h"

using engine::Color;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::near;
using rendertest::str;

namespace {

struct RenderCarBody : rendertest::RenderFixture {
    void expectPaintShows(const char* name) {
        content::registerContent();
        look().ambientLight = {1.0f, 1.0f, 1.0f, 1.0f};  // no sun: the paint comes out near its own colour
        auto recipe = engine::TemplateRegistry::instance().find(name);
        ASSERT_TRUE(recipe);
        engine::SceneObject& car = scene().instantiate(*recipe, {0.0f, 0.0f, 9.0f});
        engine::SceneObject& body = car.transform().find("Body")->object();
        const auto* renderer = body.getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        const Color paint = renderer->materialFor(0)->color;

        // Level with the upper part of the lower body (its first collider), above the bumper,
        // so its painted back panel is in the middle of the picture.
        const auto* lower = body.getComponent<engine::BoxCollider>();
        ASSERT_NE(lower, nullptr);
        const engine::Bounds box = lower->bounds();
        addCamera({0.0f, box.min.y + 0.65f * box.size().y, 0.0f});
        const engine::Image img = draw();
        // The middle of the back panel, clear of the bumper below it and the lamps beside it:
        // the paint, lightened a little by the sky it reflects.
        for (int dy : {-2, 0, 2})
            for (int dx : {-6, 0, 6}) {
                const Color got = img.pixel(kWidth / 2 + dx, kHeight / 2 + dy);
                EXPECT_TRUE(near(got, paint, 24.0f)) << dx << "," << dy << ": " << str(got) << " paint " << str(paint);
            }
        EXPECT_TRUE(near(img.pixel(kWidth / 2, 2), skyAt(kWidth / 2, 2))) << "sky above the car";
    }
};

TEST_F(RenderCarBody, TheHatchbacksPaintShowsWhereTheCarIs) { expectPaintShows("Car_Hatchback"); }
TEST_F(RenderCarBody, TheMuscleCarsPaintShowsWhereTheCarIs) { expectPaintShows("Car_Muscle"); }

}  // namespace
