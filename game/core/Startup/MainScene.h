#pragma once
// The content of the main scene: the save data with its authored tables, the run flow controller,
// the managers the save data takes at its start, and the world, which lays the start-up track.
namespace MainScene {

void Build();

} // namespace MainScene
