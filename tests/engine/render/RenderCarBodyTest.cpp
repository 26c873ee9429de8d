// The player's car templates in a picture: a camera level with the body, behind the car,
// sees the body's paint where the body is, and the sky above the car.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "content/Content.h"
#include "engine/assets/Registry.h"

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

        // Level with the body's centre, so its back face is in the middle of the picture.
        addCamera({0.0f, body.transform().position().y, 0.0f});
        const engine::Image img = draw();
        for (int dy : {-6, 0, 6})
            for (int dx : {-12, 0, 12}) {
                const Color got = img.pixel(kWidth / 2 + dx, kHeight / 2 + dy);
                EXPECT_TRUE(near(got, paint, 12.0f)) << dx << "," << dy << ": " << str(got) << " paint " << str(paint);
            }
        EXPECT_TRUE(near(img.pixel(kWidth / 2, 2), skyAt(kWidth / 2, 2))) << "sky above the car";
    }
};

TEST_F(RenderCarBody, TheHatchbacksPaintShowsWhereTheCarIs) { expectPaintShows("Car_Hatchback"); }
TEST_F(RenderCarBody, TheMuscleCarsPaintShowsWhereTheCarIs) { expectPaintShows("Car_Muscle"); }

}  // namespace
