#pragma once
// The objective kinds a mission id may name. A catalogue naming any other kind is refused, since no
// objective rule would ever test it.
#include <span>
#include <string_view>

namespace MissionKinds {
constexpr size_t COUNT = 306;
// In family order.
std::span<const std::string_view> All();
bool IsKnown(std::string_view id);
} // namespace MissionKinds
