#pragma once
// The scripted drives behind each test name; each fills its figures into the report.
#include "content/drive/DriveSession.h"

namespace content::drive::scripts {

void accel(DriveSession& s, DriveReport& r);
void topspeed(DriveSession& s, DriveReport& r);
void brake(DriveSession& s, DriveReport& r);
void lanechange(DriveSession& s, DriveReport& r);
void skidpad(DriveSession& s, DriveReport& r);

}  // namespace content::drive::scripts
