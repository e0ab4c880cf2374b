#pragma once
// The leaderboard screen's component kinds for the interface file.
namespace engine {
class ComponentKinds;
}

namespace LeaderBoardKinds {
void Define(engine::ComponentKinds& kinds);
}
