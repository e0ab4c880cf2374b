// The interface's component kinds are defined once however many times a layout is built: each
// definition would retire the one before and keep it for the life of the process.
#include <gtest/gtest.h>

#include <string>

#include "engine/Runtime.h"
#include "engine/Template.h"
#include "ui/InterfaceLayout.h"

TEST(InterfaceKinds, BuildingALayoutAgainDefinesNoKindAgain) {
    engine::Runtime rt;
    std::string error;
    InterfaceLayout::Build(R"({"name": "UI", "components": [{"kind": "UIRoot"}]})", error);
    const engine::ComponentKinds& kinds = engine::ComponentKinds::instance();
    const char* names[] = {"UIRoot",     "Label",        "Sprite",
                           "GUIManager", "TopLeftPanel", "GUIClickEventReceiver"};
    std::vector<const engine::ComponentKind*> first;
    for (const char* name : names) {
        first.push_back(kinds.find(name));
        ASSERT_NE(first.back(), nullptr) << name;
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(InterfaceLayout::Build(R"({"name": "UI", "components": [{"kind": "UIRoot"}]})", error),
                  nullptr)
            << error;
        InterfaceLayout::DefineKinds();
    }
    for (size_t k = 0; k < std::size(names); ++k) EXPECT_EQ(kinds.find(names[k]), first[k]) << names[k];
}
