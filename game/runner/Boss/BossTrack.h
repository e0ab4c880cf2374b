#pragma once
// The road at the hero, as the boss and its projectiles see it. They live in a frame whose origin is
// the road's centre line level with the hero and whose forward axis is the hero's heading, so "ahead"
// and "lane" keep their meaning after the road turns; a boss without a parent frame works in world
// coordinates.
#include "engine/Math.h"
#include "engine/Transform.h"

namespace BossTrack {

// The flat heading the hero's lanes are laid along (not the body's turn in progress); world forward
// without a hero.
engine::Vector3 Heading();

// Puts the frame on the road at the hero; nothing without a hero.
void Follow(engine::Transform& frame);

// This frame's track movement in the coordinates of `object`'s parent.
engine::Vector3 Delta(const engine::Transform& object);

// A point given in the coordinates of `object`'s parent, in world coordinates.
engine::Vector3 ToWorld(const engine::Transform& object, engine::Vector3 local);

} // namespace BossTrack
