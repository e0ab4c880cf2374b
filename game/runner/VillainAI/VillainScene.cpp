/*
 * Turns the villain runner's data file into live objects and ties its start to the start of the
 * run. Text passes from BuildScene to Build, which registers the component kinds, checks the tree,
 * reads it as a template and instantiates that under a new frame object. Build answers a refusal
 * with null and an error text, which BuildScene logs. Only a runner that was built is stored in
 * the game and bound to onStartGamePlay.
 */
#include "runner/VillainAI/VillainScene.h"

#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/VillainAI/AICharacterController.h"
#include "runner/VillainAI/VillainAIController.h"

using engine::TemplateError;
using engine::TemplateJson;

namespace VillainScene {

// The work sits in the initialiser of a static, so it runs on the first call and later calls skip
// it. That lets Build call this each time.
void DefineKinds() {
    static const bool defined = [] {
        engine::ComponentKinds& kinds = engine::ComponentKinds::instance();
        // PlayerAnimation may already have been registered elsewhere, so it is looked up before it
        // is defined.
        if (!kinds.find("PlayerAnimation")) PlayerAnimation::defineKind(kinds);
        kinds.define<AICharacterController>("AICharacterController")
            .field("forwardSpeeds", &AICharacterController::forwardSpeeds)
            .field("horizontalSpeed", &AICharacterController::horizontalSpeed)
            .field("jumpHeight", &AICharacterController::jumpHeight)
            .field("gravity", &AICharacterController::gravity)
            .field("slideDuration", &AICharacterController::slideDuration)
            .field("placement", &AICharacterController::placement);
        kinds.define<VillainAIController>("VillainAIController")
            .field("spawnPosition", &VillainAIController::spawnPosition)
            .field("spawnRotation", &VillainAIController::spawnRotation)
            .field("visibleDistance", &VillainAIController::visibleDistance);
        return true;
    }();
    (void)defined;
}

namespace {

// Runs before the template is made and throws at the first problem, which Build turns into its
// error text. The numbers start at 0, so a member that the read leaves untouched fails its test
// too.
void check(const TemplateJson& node) {
    for (const char* kind :
         {"CapsuleCollider", "Animator", "PlayerAnimation", "AICharacterController", "VillainAIController"})
        if (!engine::findTemplateComponent(node, kind)) throw TemplateError(std::string("has no ") + kind);
    const TemplateJson& legs = *engine::findTemplateComponent(node, "AICharacterController");
    float gravity = 0, slide = 0;
    engine::readTemplateMember(legs, "gravity", gravity);
    engine::readTemplateMember(legs, "slideDuration", slide);
    // Written as a negated comparison so that NaN is refused as well: NaN < 0 is false, just as 0
    // < 0 is.
    if (!(gravity < 0)) throw TemplateError("AICharacterController: gravity must pull down (below 0)");
    if (!(slide > 0)) throw TemplateError("AICharacterController: slideDuration must be above 0");
    const TemplateJson& head = *engine::findTemplateComponent(node, "VillainAIController");
    float visible = 0;
    engine::readTemplateMember(head, "visibleDistance", visible);
    if (!(visible > 0)) throw TemplateError("VillainAIController: visibleDistance must be above 0");
}

} // namespace

VillainAIController* Build(std::string_view json, std::string& error) {
    DefineKinds();
    try {
        const TemplateJson tree = engine::parseJson<TemplateJson>(json, &error);
        // Returns without setting error here, because parseJson was handed the same string for its
        // reason.
        if (tree.is_discarded()) return nullptr;
        if (!tree.is_object() || !tree.contains("villain")) throw TemplateError("there is no villain");
        check(tree["villain"]);
        // The template is read before the frame is created, so a file refused up to here leaves no
        // empty frame behind.
        const engine::Template villain = engine::Template::fromJson(tree["villain"]);
        // Its distance and lanes are kept along the hero's heading, in the road's frame at the hero.
        engine::GameObject& frame = engine::GameObject::create("VillainTrack");
        engine::GameObject& runner = engine::instantiate(villain, &frame.transform(), false);
        return runner.getComponent<VillainAIController>();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

void Bind(GameManager& game, VillainAIController& villain) {
    // The listener holds a handle, not a pointer, because the game may outlive the runner; once
    // the handle gives null, the start of a run does nothing here.
    game.onStartGamePlay.Add([self = engine::Handle<VillainAIController>(&villain)] {
        VillainAIController* v = self.get();
        if (!v) return;
        v->startGame();
        v->ResetOnPlayStart();
        v->EnableVillain();
    });
}

VillainAIController* BuildScene(GameManager* game) {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::warning("VillainScene: " + std::string(FileName) + " is missing; no villain runner");
        return nullptr;
    }
    std::string error;
    VillainAIController* villain = Build(*text, error);
    if (!villain) {
        engine::Log::error("VillainScene: " + std::string(FileName) + " refused: " + error);
        return nullptr;
    }
    // Without a game the runner is still built and returned, but nothing starts it.
    if (game) {
        game->m_VillainController = villain;
        Bind(*game, *villain);
    }
    return villain;
}

} // namespace VillainScene
