/*
 * Reads the follower list into profiles and builds one object per profile. Read checks the text
 * and makes the templates without touching the scene; BuildScene loads the file, refuses it on any
 * error, then instantiates each template and records its animator.
 */
#include "runner/Player/FlyFollowerTemplates.h"

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "runner/Player/PlayerFlyFollower.h"
#include "runner/Player/SolvaniDuravekFollower.h"

using engine::TemplateError;
using engine::TemplateJson;

void FlyFollowerTemplates::DefineKinds() {
    // The static's initialiser runs once per process, so repeated calls do not define the kinds
    // again.
    static const bool defined = [] {
        engine::ComponentKinds& kinds = engine::ComponentKinds::instance();
        kinds.define<PlayerFlyFollower>("PlayerFlyFollower");
        kinds.define<SolvaniDuravekFollower>("SolvaniDuravekFollower");
        return true;
    }();
    (void)defined;
}

// The caller passes error in empty: it is written only on failure, and an empty list of followers
// is a valid result that leaves it alone.
std::vector<FlyFollowerProfile> FlyFollowerTemplates::Read(std::string_view json, std::string& error) {
    DefineKinds();
    std::vector<FlyFollowerProfile> out;
    try {
        const TemplateJson tree = engine::parseJson<TemplateJson>(json, &error);
        // The parser was handed error for its reason, so nothing is added here.
        if (tree.is_discarded()) return {};
        if (!tree.is_object() || !tree.contains("followers") || !tree["followers"].is_array())
            throw TemplateError("expected {\"followers\": [templates]}");
        for (const TemplateJson& node : tree["followers"]) {
            if (!engine::findTemplateComponent(node, "Animator"))
                throw TemplateError("a follower has no Animator");
            if (!engine::findTemplateComponent(node, "PlayerFlyFollower") &&
                !engine::findTemplateComponent(node, "SolvaniDuravekFollower"))
                throw TemplateError("a follower has no follower component");
            FlyFollowerProfile profile;
            profile.prefab = std::make_shared<engine::Template>(engine::Template::fromJson(node));
            profile.name = profile.prefab->name();
            out.push_back(std::move(profile));
        }
    } catch (const std::exception& e) {
        error = e.what();
        // One bad entry refuses the whole file, including followers already read.
        return {};
    }
    return out;
}

std::vector<FlyFollowerProfile> FlyFollowerTemplates::BuildScene() {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::warning("Followers: " + std::string(FileName) + " is missing; the hero flies alone");
        return {};
    }
    std::string error;
    std::vector<FlyFollowerProfile> profiles = Read(*text, error);
    // Tests the error and not the list, since a file with no followers is not a fault.
    if (!error.empty()) {
        engine::Log::error("Followers: " + std::string(FileName) + " refused: " + error);
        return {};
    }
    // By reference, so that the animator lands in the profiles that are returned.
    for (FlyFollowerProfile& profile : profiles) {
        engine::GameObject& follower = engine::instantiate(*profile.prefab, nullptr, false);
        profile.animator = follower.getComponent<engine::Animator>();
    }
    return profiles;
}
