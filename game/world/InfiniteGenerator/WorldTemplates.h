#pragma once
// The template catalogue of the world: every platform, scenery piece, obstacle, coin group, power-up,
// letter, collectible, festival item and special obstacle, the flying coins, the authored start-up
// track and the world's scene objects, read from one file in data/ and checked there. A catalogue
// that fails its check is not used (logged): the world then has no templates and lays nothing.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Template.h"
#include "world/InfiniteObjects/ObjectType.h"

class WorldTemplates {
public:
    static constexpr std::string_view FileName = "World/WorldTemplates.json";
    static constexpr int Kinds = 9;

    // By ObjectType value.
    std::array<std::vector<engine::Template>, Kinds> templates;
    std::vector<engine::Template> flyCoins;
    // Empty when there is none (or its records were refused).
    engine::Template startupObjects;
    std::vector<engine::Template> sceneObjects;
    // The meshes the daily-word letter shows, one per letter.
    std::vector<std::string> letterMeshes;
    // What the level's check asks of an obstacle template; by local index.
    enum class ObstacleRole { Plain, EntryPortal, ExitPortal, TutorialEnd };
    std::vector<ObstacleRole> obstacleRoles;

    int count(ObjectType type) const;
    int totalCount() const;
    const engine::Template* find(ObjectType type, int localIndex) const;
    const engine::Template* sceneObject(std::string_view name) const;

    // Reads and checks a catalogue; nothing (logged, with where the fault is) when it does not hold.
    static std::optional<WorldTemplates> FromText(std::string_view text, std::string_view source);
    // The rules the game's code relies on in the shipped catalogue (power-up order, the mystery box,
    // the character token, the boss projectiles, the single coin, the letters, the named objects);
    // an empty text when they hold.
    std::string CheckConventions() const;

    // The catalogue of the current runtime: the shipped file, read on first use; an empty catalogue
    // (logged) when it is missing or bad.
    static std::shared_ptr<const WorldTemplates> Current();
    // Replaces the current runtime's catalogue (tests, tools).
    static void Use(std::shared_ptr<const WorldTemplates> catalogue);

    // Registers the component kinds the world's templates use; idempotent.
    static void DefineKinds();

    static const char* KindName(ObjectType type);

private:
    std::string conventions_;
};
