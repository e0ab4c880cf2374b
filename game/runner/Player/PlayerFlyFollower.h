#pragma once
// The hero's flight companion.
#include "runner/Player/FlyFollower.h"

class PlayerFlyFollower : public FlyFollower {};
