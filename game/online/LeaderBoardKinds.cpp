/*
 * Registers the two leaderboard components by tying each JSON key to a member. Plain values go
 * through field, references through objectRef and componentRef, and colours, colour lists and the
 * row template through custom readers. A custom reader works in two stages: it turns the JSON into
 * a value, then returns a function that stores this value in a component. The keys have to match
 * the interface file letter for letter, odd spellings included.
 */
#include "online/LeaderBoardKinds.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "online/LeaderBoardPanel.h"
#include "online/LeaderBoardProfile.h"
#include "ui/TemplateRefs.h"

using engine::TemplateCopy;
using engine::TemplateJson;

namespace {

// [r, g, b] or [r, g, b, a], each 0..1.
engine::Color readColor(const TemplateJson& j) {
    engine::Color c = engine::Color::white();
    // Anything other than an array of three or four entries gives white instead of an error.
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return c;
    // The defaults fill what the array lacks: [1, 0, 0] becomes opaque red. An entry that is not a
    // number also counts as 1, so [0.5, "x", 0] reads as 0.5, 1, 0, 1. Values are not clamped to
    // the range.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) v[i] = j[i].is_number() ? j[i].get<float>() : 1.0f;
    return {v[0], v[1], v[2], v[3]};
}

template <class C>
void colorField(engine::ComponentKindBuilder<C>& kind, const char* key, engine::Color C::*member) {
    kind.custom(key, [member](const TemplateJson& j) {
        // The colour is read here and captured by value, so the returned function does not depend
        // on the JSON still being alive.
        const engine::Color c = readColor(j);
        return std::function<void(C&, const TemplateCopy&)>(
            [member, c](C& o, const TemplateCopy&) { o.*member = c; });
    });
}

} // namespace

void LeaderBoardKinds::Define(engine::ComponentKinds& kinds) {
    using ui::refs::componentRef;
    using ui::refs::objectRef;
    auto panel = kinds.define<LeaderBoardPanel>("LeaderBoardPanel");
    objectRef(panel, "friendList_Grid", &LeaderBoardPanel::friendList_Grid);
    objectRef(panel, "globalList_Grid", &LeaderBoardPanel::globalList_Grid);
    objectRef(panel, "weeklyList_Grid", &LeaderBoardPanel::weeklyList_Grid);
    objectRef(panel, "friendsDrag", &LeaderBoardPanel::friendsDrag);
    objectRef(panel, "globalDrag", &LeaderBoardPanel::globalDrag);
    objectRef(panel, "weeklyDrag", &LeaderBoardPanel::weeklyDrag);
    objectRef(panel, "friendsLeaderboard", &LeaderBoardPanel::friendsLeaderboard);
    objectRef(panel, "globalLeaderboard", &LeaderBoardPanel::globalLeaderboard);
    objectRef(panel, "weeklyLeaderboard", &LeaderBoardPanel::weeklyLeaderboard);
    componentRef(panel, "friendsTab_Tex", &LeaderBoardPanel::friendsTab_Tex);
    componentRef(panel, "globalTab_Tex", &LeaderBoardPanel::globalTab_Tex);
    componentRef(panel, "weeklyTab_Tex", &LeaderBoardPanel::weeklyTab_Tex);
    componentRef(panel, "friendsTab_Label", &LeaderBoardPanel::friendsTab_Label);
    componentRef(panel, "globalTab_Label", &LeaderBoardPanel::globalTab_Label);
    componentRef(panel, "weeklyTab_Label", &LeaderBoardPanel::weeklyTab_Label);
    colorField(panel, "ActiveLabelColor", &LeaderBoardPanel::ActiveLabelColor);
    colorField(panel, "InActiveLabelColor", &LeaderBoardPanel::InActiveLabelColor);
    panel.field("selectedTabSpriteName", &LeaderBoardPanel::selectedTabSpriteName)
        .field("normalTabSpriteName", &LeaderBoardPanel::normalTabSpriteName)
        .field("offset", &LeaderBoardPanel::offset)
        .custom("profileObject", [](const TemplateJson& j) {
            // The template is built once and held by a shared pointer to const, so applying the
            // function to several panels does not parse the row again.
            auto row = std::make_shared<const engine::Template>(engine::Template::fromJson(j));
            return std::function<void(LeaderBoardPanel&, const TemplateCopy&)>(
                [row](LeaderBoardPanel& p, const TemplateCopy&) { p.profileObject = row; });
        });

    auto profile = kinds.define<LeaderBoardProfile>("LeaderBoardProfile");
    componentRef(profile, "nameLabel", &LeaderBoardProfile::nameLabel);
    componentRef(profile, "scoreLabel", &LeaderBoardProfile::scoreLabel);
    componentRef(profile, "rankLabel", &LeaderBoardProfile::rankLabel);
    componentRef(profile, "pic", &LeaderBoardProfile::pic);
    componentRef(profile, "baseImage", &LeaderBoardProfile::baseImage);
    objectRef(profile, "highlightedImage", &LeaderBoardProfile::highlightedImage);
    componentRef(profile, "medalImage", &LeaderBoardProfile::medalImage);
    profile.field("medalSpriteName", &LeaderBoardProfile::medalSpriteName)
        .field("dontShowMedal", &LeaderBoardProfile::dontShowMedal)
        .custom("baseColorStlyes", [](const TemplateJson& j) {
            // A value that is not an array gives an empty list, which replaces what the component
            // held. An unreadable entry becomes white instead of being dropped, so the colours
            // after it keep their positions.
            std::vector<engine::Color> colours;
            if (j.is_array())
                for (const TemplateJson& c : j) colours.push_back(readColor(c));
            return std::function<void(LeaderBoardProfile&, const TemplateCopy&)>(
                [colours](LeaderBoardProfile& p, const TemplateCopy&) { p.baseColorStlyes = colours; });
        });
}
