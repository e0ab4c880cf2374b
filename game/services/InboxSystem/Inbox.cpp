/*
 * Keeps one inbox per engine runtime and releases the pictures of its server and local rewards on
 * request. The static release call goes through Instance, so it needs a current runtime and
 * creates an inbox with no lists if there was none.
 */
#include "services/InboxSystem/Inbox.h"

#include "engine/Runtime.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/VXHostManager.h"

namespace VXPlugins::InboxSystem {

namespace {
// Held as a runtime module, so the inbox is tied to its runtime and a new runtime starts with a
// fresh one.
struct InboxState : engine::RuntimeModule {
    explicit InboxState(engine::Runtime&) {}
    std::unique_ptr<Inbox> instance;
};
} // namespace

void Reward::DestroyTextures() {
    Util::DestroyTexture(textureReward);
    Util::DestroyTexture(textureNPCImage);
    textureReward.reset();
    textureNPCImage.reset();
}

Inbox::Inbox()
    : filePathServerResponse(VXHostManager::GetVXPluginsDataFolderPath() + "/InboxSystem/" +
                             "ServerInboxResponse.vx"),
      filePathLocalInbox(VXHostManager::GetVXPluginsDataFolderPath() + "/InboxSystem/" +
                         "LocalDeveloperRelatedData.vx") {}

Inbox& Inbox::Instance() {
    auto& state = engine::Runtime::current().module<InboxState>();
    if (!state.instance) state.instance = std::make_unique<Inbox>();
    return *state.instance;
}

void Inbox::DestroyRewardListImages() {
    Instance().DestroyAllImagesrelatedToInbox();
}

void Inbox::DestroyAllImagesrelatedToInbox() {
    for (auto* list : {&serverRewardsList, &localRewardList}) {
        // A list that was never set has no value and must not be dereferenced.
        if (!*list) continue;
        for (const auto& reward : **list)
            if (reward) reward->DestroyTextures();
    }
    Debug::Log("InbosSystem.DestroyRewardListImages->>Successfully Deleted Reward Images from Reward List");
}

} // namespace VXPlugins::InboxSystem
