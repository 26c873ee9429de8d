#include "content/road/Roadside.h"
#include "content/road/RoadsideParts.h"

namespace content::roadside {
namespace {

const engine::Color kSteel{0.55f, 0.57f, 0.60f, 1};
const engine::Color kConcrete{0.62f, 0.61f, 0.58f, 1};
const engine::Color kBoardGreen{0.05f, 0.36f, 0.18f, 1};
const engine::Color kBoardWhite{0.95f, 0.95f, 0.92f, 1};

// A direction board facing the driver (-z), with a white border and bars for its lettering.
void board(ShapeBuilder& land, float x0, float x1, float y0, float y1, float z) {
    land.box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, z}, {x1 - x0, y1 - y0, 0.12f}, kBoardGreen);
    const float front = z - 0.07f;
    const auto bar = [&](float bx0, float bx1, float by0, float by1) {
        land.quad({bx0, by0, front}, {bx1, by0, front}, {bx1, by1, front}, {bx0, by1, front}, {0, 0, -1}, kBoardWhite);
    };
    const float t = 0.08f;  // border
    bar(x0 + 0.1f, x1 - 0.1f, y1 - 0.1f - t, y1 - 0.1f);
    bar(x0 + 0.1f, x1 - 0.1f, y0 + 0.1f, y0 + 0.1f + t);
    bar(x0 + 0.1f, x0 + 0.1f + t, y0 + 0.1f, y1 - 0.1f);
    bar(x1 - 0.1f - t, x1 - 0.1f, y0 + 0.1f, y1 - 0.1f);
    // Two lines of "text" and an arrow-like block: read as a sign from a moving car.
    const float w = x1 - x0, h = y1 - y0;
    bar(x0 + w * 0.12f, x0 + w * 0.62f, y0 + h * 0.58f, y0 + h * 0.74f);
    bar(x0 + w * 0.12f, x0 + w * 0.48f, y0 + h * 0.28f, y0 + h * 0.44f);
    bar(x0 + w * 0.74f, x0 + w * 0.86f, y0 + h * 0.22f, y0 + h * 0.78f);
}

}  // namespace

void addSignGantry(ShapeBuilder& land, float z) {
    // The boards hang 1.9 m below the top beam, their lower edge at the overhead clearance.
    constexpr float kPostX = 13.2f, kBeamY = kOverheadClearance + 1.9f;
    for (float s : {-1.0f, 1.0f}) land.box({s * kPostX, kBeamY * 0.5f, z}, {0.35f, kBeamY, 0.35f}, kSteel);
    land.box({0.0f, kBeamY, z}, {2.0f * kPostX + 0.35f, 0.3f, 0.3f}, kSteel);
    land.box({0.0f, kBeamY - 1.6f, z + 0.1f}, {2.0f * kPostX, 0.2f, 0.2f}, kSteel);
    board(land, 0.8f, 7.6f, kBeamY - 1.9f, kBeamY + 0.2f, z - 0.25f);
    board(land, -7.6f, -0.8f, kBeamY - 1.9f, kBeamY + 0.2f, z - 0.25f);
}

void addOverpass(ShapeBuilder& land, float z) {
    constexpr float kDeckThickness = 1.2f, kDeckWidth = 10.0f, kHalfLength = 300.0f;
    const float deckY = kOverheadClearance + kDeckThickness * 0.5f;
    land.box({0.0f, deckY, z}, {2.0f * kHalfLength, kDeckThickness, kDeckWidth}, kConcrete, true);
    for (float edge : {-1.0f, 1.0f})  // parapets
        land.box({0.0f, kOverheadClearance + kDeckThickness + 0.5f, z + edge * (kDeckWidth * 0.5f - 0.2f)},
                 {2.0f * kHalfLength, 1.0f, 0.4f}, kConcrete);
    // Piers outside the rails, then further out every 35 m until the fog takes the bridge.
    for (float s : {-1.0f, 1.0f})
        for (float x = 14.5f; x < kHalfLength; x += (x < 15.0f ? 30.5f : 35.0f))
            land.box({s * x, kOverheadClearance * 0.5f - 0.05f, z}, {1.6f, kOverheadClearance, kDeckWidth * 0.7f},
                     kConcrete);
}

}  // namespace content::roadside
