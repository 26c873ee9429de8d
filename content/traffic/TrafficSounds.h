#pragma once
// The traffic's engine loops: a low hum for cars and vans, a slower diesel rumble for
// trucks and buses. Short seamless loops, registered by name.
namespace content::traffic {

constexpr const char* kEngineClip = "Traffic_Engine";
constexpr const char* kHeavyEngineClip = "Traffic_Engine_Heavy";

// Makes and registers both clips unless already registered.
void registerTrafficSounds();

}  // namespace content::traffic
