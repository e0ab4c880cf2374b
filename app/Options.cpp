/*
 * Turns the argument list into an Options value in one pass from left to right. Switches that
 * stand alone are settled first; whatever remains must be followed by a value, which is consumed
 * together with its flag. Numbers must fill their whole text and pass the range check beside them.
 * The first bad argument ends the pass with a message and no options, and a repeated option keeps
 * its last value.
 */
#include "Options.h"

#include <charconv>

namespace {
// from_chars reports success even when it stops early, so the end check is what refuses trailing
// text: 60 passes, while 60x does not. Empty text, a leading space or a plus sign fail as well,
// and so does a minus sign for the unsigned seed.
template <class T> bool parseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

std::string usage() {
    return "usage: runner [options]\n"
           "  --frames N   frames to run (0 = until the game quits; default 3600)\n"
           "  --fps F      fixed frames per second of game time (default 60, the frame rate the game asks "
           "for)\n"
           "  --seed S     random seed (default 1)\n"
           "  --data DIR   folder of the shipped data files (default: data next to the program)\n"
           "  --save DIR   folder for saves and caches (default: ./save)\n"
           "  --age N      the scripted player picks N on the age screen\n"
           "  --accept-eula  the scripted player ticks and accepts the licence screen\n"
           "  --deploy-settings FILE  deployment settings (default: $RUNNER_DEPLOY_SETTINGS, else the\n"
           "               built-in test values)\n"
           "  --screens    print the screen each time the screen state changes\n"
           "  --view       draw the three lanes ahead once a second during a run\n"
           "  --help       this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on, so a bad argument after --help is still an error.
            o.help = true;
            continue;
        }
        if (flag == "--screens") {
            o.screens = true;
            continue;
        }
        if (flag == "--view") {
            o.view = true;
            continue;
        }
        if (flag == "--accept-eula") {
            o.acceptEula = true;
            continue;
        }
        // As the last argument, --fps is told that it needs a value, while a stray word is called
        // an unknown option.
        if (i + 1 >= args.size()) {
            error = flag.starts_with("--") ? flag + " needs a value" : "unknown option " + flag;
            return std::nullopt;
        }
        // Steps over the value, so the next turn does not read it as a flag.
        const std::string& v = args[++i];
        bool ok = true;
        if (flag == "--frames")
            ok = parseNumber(v, o.frames) && o.frames >= 0;
        else if (flag == "--fps")
            ok = parseNumber(v, o.fps) && o.fps > 0 && o.fps <= 1000;
        else if (flag == "--seed")
            ok = parseNumber(v, o.seed);
        else if (flag == "--age") {
            int age = 0;
            ok = parseNumber(v, age) && age >= 1 && age <= 120;
            // Stored even when out of range; the return below then discards the whole result.
            o.age = age;
        } else if (flag == "--data")
            o.dataFolder = v;
        else if (flag == "--save")
            o.saveFolder = v;
        else if (flag == "--deploy-settings") {
            // The one text option that refuses an empty value; --data and --save take any string.
            ok = !v.empty();
            o.deploySettings = v;
        } else {
            error = "unknown option " + flag;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + v;
            return std::nullopt;
        }
    }
    return o;
}
