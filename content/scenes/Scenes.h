/*
 * Declares the recipes that build the menu and race scenes.
 */
#pragma once
#include "engine/core/Engine.h"

namespace content {
engine::SceneRecipe mainMenuScene();
engine::SceneRecipe raceScene(const char* name, int dayOrNight);
}  // namespace content
