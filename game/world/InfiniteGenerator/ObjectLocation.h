#pragma once
// The three world chains: the centre one and, after a junction, a left and a right one.
enum class ObjectLocation : int { Center = 0, Left = 1, Right = 2, Last = 3 };
