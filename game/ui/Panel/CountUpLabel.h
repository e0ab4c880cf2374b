#pragma once
// What the count-ups share: the label they sit on and its scale tween, and the end of a count.
#include <string>

namespace engine {
class GameObject;
}

namespace countup {

void write(engine::GameObject& object, const std::string& text);
void enableTween(engine::GameObject& object);
// The tween back to its beginning and off, the label at its exact value and its own size.
void finish(engine::GameObject& object, int value);

} // namespace countup
