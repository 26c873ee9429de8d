#pragma once
// The drivable car templates.
namespace content {
void registerCars();
}
