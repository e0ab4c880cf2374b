#pragma once
// The effects of a boss object that has only a hit, a levitation and a revive effect. Nothing in the
// game calls it; its object's scene binds it. Its particle systems stand still while the game is
// paused; the delayed revive effect only stops counting.
#include "runner/Boss/OpponentEffects.h"

class RezudazaVFXManager : public OpponentEffects {};
