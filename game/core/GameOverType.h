#pragma once
// The kind of a run's end, passed to the hero, the camera and the pursuer.
enum class GameOverType : int { Wall = 0, JumpObstacle = 1, DuckObstacle = 2, Pit = 3, Quit = 4 };
