/*
 * Says which board is meant, with each value fixed explicitly.
 */
#pragma once

enum class LeaderBoardType { Daily = 0, Weekly = 1, Global = 2, Friends = 3 };
