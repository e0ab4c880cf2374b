#pragma once
// Holds the level-design document for the scene and answers the graph look-ups that need state across
// spawns (portal entry and exit, the tutorial node). The document is read when the component wakes:
// the downloaded copy first, else the copy in the build; a document that fails the check is replaced
// by the copy in the build, and when that fails too the world has an empty document and lays nothing.
#include <string>

#include "engine/Component.h"
#include "world/LevelDesignSystem/LevelDesign.h"

class InfiniteObjectManager;

class LevelDesignHelper : public engine::Component {
public:
    static constexpr const char* FileName = "LevelDesign.txt";

    std::string saveFilePath =
        "Resources\\MorvantaGamesData\\game_variable_api_files\\cdn_files\\LevelDesign.txt";
    engine::Handle<InfiniteObjectManager> infiniteObjectManager;
    static inline engine::Handle<LevelDesignHelper> instance;
    // Authoring references; nothing reads them in the game.
    engine::Handle<engine::GameObject> platformGroupCanvas;
    engine::Handle<engine::GameObject> rezudazaCanvas;
    engine::Handle<engine::GameObject> obstacleGroup;
    // The node that was running when the last portal opened.
    int lastActivePlatformNode = -1;
    int portalExitIndex = -1;
    int ftueIndex = -1;
    bool liveTracking = false;
    bool autoFocus = false;
    bool dontSync = false;
    LevelDesign levelDesign;

    void awake() override;
    void onDestroy() override;

    // Remembers the node being left and gives the portal entry node (-1 when there is none).
    int GetPortalStartNode(int lastActiveIndex);
    // Gives the portal exit node with one exit: a successor of the node where the detour began.
    int GetPortalEndNode();
    // Gives the tutorial node with one exit: a fresh start node.
    int GetFtueNode();

    // The document as the world uses it: checked, with the fallbacks above.
    static LevelDesign Load();
};
