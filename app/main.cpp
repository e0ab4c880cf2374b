// The headless game: boots through the start-up scenes at a fixed frame time and reports as it goes.
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "Options.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "runner: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    return PlayHeadless(*options, stdout);
}
