#pragma once
// The frame of an inbox: rewards from a server and rewards kept on the device, each with up to two
// pictures. Nothing in this game fills the lists or asks the inbox's server; what callers reach is
// the release of the rewards' pictures.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "services/ServerTime/Timer.h"

namespace VXPlugins::InboxSystem {

class Reward {
public:
    std::shared_ptr<engine::Texture2D> textureReward;
    std::shared_ptr<engine::Texture2D> textureNPCImage;

    // Destroys both pictures and empties both slots.
    void DestroyTextures();
};

class Inbox {
public:
    Timer serverTime;
    std::string filePathServerResponse;
    std::string filePathLocalInbox;
    // Empty slots (null) are allowed and skipped.
    std::optional<std::vector<std::shared_ptr<Reward>>> serverRewardsList;
    std::optional<std::vector<std::shared_ptr<Reward>>> localRewardList;

    // The single inbox of this launch, made on first use.
    static Inbox& Instance();
    static void DestroyRewardListImages();
    void DestroyAllImagesrelatedToInbox();

    Inbox();
};

} // namespace VXPlugins::InboxSystem
