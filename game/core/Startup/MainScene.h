#pragma once
// The content of the main scene: the save data with its authored tables, the run flow controller
// and the managers the save data takes at its start.
namespace MainScene {

void Build();

} // namespace MainScene
