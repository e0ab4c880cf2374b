#pragma once
// The second flight companion; it behaves as the hero's own.
#include "runner/Player/FlyFollower.h"

class SolvaniDuravekFollower : public FlyFollower {};
