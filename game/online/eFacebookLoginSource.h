#pragma once
// Where a Facebook login was started.
enum class eFacebookLoginSource : int { NONE = 0, LEADERBOARD = 1, SETTINGS = 2, END_SCREEN = 3, STORE = 4 };
