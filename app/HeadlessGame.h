#pragma once
// The headless game: boots through the start-up scenes at a fixed frame time, the scripted player
// answering every screen, and reports as it goes.
#include <cstdio>

#include "Options.h"

// Plays the frames the options ask for, writing the report to `out`; the process's exit code.
int PlayHeadless(const Options& options, FILE* out);
