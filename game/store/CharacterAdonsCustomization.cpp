/*
 * Switches the add-on objects of a character model to match the player's collection, and tells the
 * template loader how to read the component. defineKind checks the JSON while the template is read
 * and returns functions that fill m_character and m_List on a copy; UpdateAdons later works from
 * those two fields.
 */
#include "store/CharacterAdonsCustomization.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"

void CharacterAdonsCustomization::UpdateAdons() {
    using C = LittleSolvaniManager::Character;
    std::vector<AddOnsType> complete;
    const DataManager* data = DataManager::instance.get();
    // Other characters, or no data manager, leave the list empty, and then the model's listed
    // add-ons are all hidden.
    if (data && (m_character == C::SOLVANI_WARRIOR || m_character == C::SOLVANI_MIGHTY ||
                 m_character == C::SOLVANI_SUPREME))
        complete = data->GetadonsCollection(std::string(LittleSolvaniManager::Name(m_character)) + "adons");

    // Hiding comes before showing, so an object listed under two add-ons ends up visible when
    // either is in the collection. Objects that are gone give null and are skipped.
    for (const Entry& entry : m_List)
        for (const auto& object : entry.m_Object)
            if (engine::GameObject* o = object.get()) o->setActive(false);
    for (AddOnsType addOn : complete) {
        const auto entry = std::find_if(m_List.begin(), m_List.end(),
                                        [addOn](const Entry& e) { return e.adontype == addOn; });
        if (entry == m_List.end()) {
            engine::Log::error("CharacterAdonsCustomization: the model of " +
                               std::string(LittleSolvaniManager::Name(m_character)) + " cannot show add-on " +
                               std::to_string(static_cast<int>(addOn)));
            continue;
        }
        for (const auto& object : entry->m_Object)
            if (engine::GameObject* o = object.get()) o->setActive(true);
    }
}

namespace {

// The position is cast to AddOnsType, so the order must follow that enum: "BRACELET" at position 2
// becomes the add-on with value 2.
constexpr std::array<std::string_view, 8> AddOnNames = {"NONE",  "CROWN", "BRACELET",    "BOTTOM_PIECE",
                                                        "BOOTS", "BELTS", "CHEST_PIECE", "ANKLET"};

// Holds paths instead of objects, because the objects are looked up later, in the copy being
// filled.
struct EntryPaths {
    AddOnsType addOn;
    std::vector<std::string> paths;
};

} // namespace

void CharacterAdonsCustomization::defineKind(engine::ComponentKinds& kinds) {
    using Self = CharacterAdonsCustomization;
    kinds.define<Self>("CharacterAdonsCustomization")
        .custom("m_character",
                [](const engine::TemplateJson& j) {
                    std::string name;
                    engine::readTemplateValue(j, name);
                    // DEFAULT is the upper bound, so a character numbered after it would not be
                    // found and its name would raise the error below.
                    for (int c = 0; c <= static_cast<int>(LittleSolvaniManager::Character::DEFAULT); ++c)
                        if (LittleSolvaniManager::Name(static_cast<LittleSolvaniManager::Character>(c)) ==
                            name)
                            return std::function<void(Self&, const engine::TemplateCopy&)>(
                                [c](Self& self, const engine::TemplateCopy&) {
                                    self.m_character = static_cast<LittleSolvaniManager::Character>(c);
                                });
                    throw engine::TemplateError("no older-line character \"" + name + "\"");
                })
        .custom("m_List", [](const engine::TemplateJson& j) {
            if (!j.is_array()) throw engine::TemplateError("m_List is a list of add-ons with their objects");
            std::vector<EntryPaths> entries;
            for (const engine::TemplateJson& item : j) {
                engine::requireOnlyKeys(item, {"adontype", "m_Object"});
                const std::string name = engine::templateText(item, "adontype");
                // Starting past the first name makes "NONE" an unknown add-on. The distance below
                // is still counted from begin(), so "CROWN" gives 1.
                const auto found = std::find(AddOnNames.begin() + 1, AddOnNames.end(), name);
                if (found == AddOnNames.end()) throw engine::TemplateError("no add-on \"" + name + "\"");
                EntryPaths entry{static_cast<AddOnsType>(found - AddOnNames.begin()), {}};
                // Without m_Object the entry has no objects: UpdateAdons finds it, logs no error
                // and shows nothing for it.
                if (item.contains("m_Object")) engine::readTemplateValue(item["m_Object"], entry.paths);
                entries.push_back(std::move(entry));
            }
            // The returned function outlives this parser's local list, so it captures entries by
            // value.
            return std::function<void(Self&, const engine::TemplateCopy&)>(
                [entries](Self& self, const engine::TemplateCopy& copy) {
                    // Cleared so that entries already in the list are not doubled. The paths below
                    // are looked up in the copy, so a model switches its own objects.
                    self.m_List.clear();
                    for (const EntryPaths& e : entries) {
                        Entry entry;
                        entry.adontype = e.addOn;
                        for (const std::string& path : e.paths) entry.m_Object.emplace_back(copy.find(path));
                        self.m_List.push_back(std::move(entry));
                    }
                });
        });
}
