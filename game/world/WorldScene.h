#pragma once
// The world's part of the main scene: the spawn history, the object manager, the level design, the
// section chooser and the track generator, created in the order their start steps rely on (the
// generator starts before the props and lays the start-up track), then the sky-coin trail and the
// road's bend.
namespace WorldScene {

void Build();

} // namespace WorldScene
