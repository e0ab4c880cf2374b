#pragma once
// The hints the tutorial panel can show.
enum class TutorialType : int { Jump = 0, Slide = 1, Strafe = 2, Attack = 3, Turn = 4, GoodLuck = 5 };
