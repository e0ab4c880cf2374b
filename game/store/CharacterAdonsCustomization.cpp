#include "store/CharacterAdonsCustomization.h"

#include <algorithm>
#include <string>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

void CharacterAdonsCustomization::UpdateAdons() {
    using C = LittleSolvaniManager::Character;
    std::vector<AddOnsType> complete;
    const DataManager* data = DataManager::instance.get();
    if (data && (m_character == C::SOLVANI_WARRIOR || m_character == C::SOLVANI_MIGHTY ||
                 m_character == C::SOLVANI_SUPREME))
        complete = data->GetadonsCollection(std::string(LittleSolvaniManager::Name(m_character)) + "adons");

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
