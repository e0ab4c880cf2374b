#pragma once
// What a screen shows, as text for a person (the console view, logs, test failures) and as JSON for
// golden tests. Both walk the tree in hierarchy order and leave out inactive objects with everything
// below them and widgets whose component is disabled.
//
// Text: the root's state slots first ("screen: MainMenu"), then one line per object, indented two
// spaces per level: the object's name, then " | " and each thing on it in component order:
//   label "text" font=Name size=24        sprite "star" 172x172 filled radial360 fill=0.50
//   texture "pic" 128x128                 panel depth=2 alpha=0.50
//   button StartGame(1)                   toggle on group=1
//   progress 0.40   slider 0.40           input "Ann" limit=12 selected
// Colours other than white show as color=#RRGGBBAA; a button that is not interactive shows
// "disabled", a button or toggle whose component is off "inert". Text outside printable ASCII shows
// its code points, "<U+0645 U+0631>", so shaped text can be read; JSON keeps the UTF-8 text. A label
// set with shaped text also shows the text it was shaped from: label "<U+FEE3>" logical="<U+0645>".
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

std::string dumpTree(const GameObject& root);
nlohmann::ordered_json dumpJson(const GameObject& root);
// dumpJson as indented text ending in a newline; bytes that are not UTF-8 become U+FFFD.
std::string dumpJsonText(const GameObject& root);
// Printable ASCII as it is (with \ " < and control characters escaped), other code points as U+XXXX.
std::string readableText(std::string_view utf8);

} // namespace engine::ui
