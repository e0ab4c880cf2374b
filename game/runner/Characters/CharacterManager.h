#pragma once
// The roster of playable characters: which are unlocked, the tokens collected for each, the
// selected one, whose token the world lays next and the power-up each brings into the world's bag.
// The roster is read once when the manager wakes; the player's state lives in the save data, one
// key per value, and reaches the disk at the save data's commit points.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/Characters/CharacterInfoData.h"

namespace engine {
class Template;
}

class DataManager;
class FreeSpinPanel;
class GUIManager;
class InfiniteObjectManager;
class SpecialPowerUpPanel;

class CharacterManager : public engine::Component {
public:
    static inline engine::Handle<CharacterManager> instance;

    // The roster in use: the scene's until the file gives one.
    CharacterInfoData CharacterInfo;
    // The characters' object templates, indexed by type: the scene's, else the shipped ones.
    std::vector<std::shared_ptr<const engine::Template>> characters;
    // Set in the scene; the world's manager is otherwise found when it is needed.
    engine::Handle<InfiniteObjectManager> infiniteObjectManager;
    // The store's character and gear panel, set in the scene; else its published instance.
    engine::Handle<SpecialPowerUpPanel> characterSelectionpPanel;
    // The spin screen, set in the scene; else its published instance.
    engine::Handle<FreeSpinPanel> freeSpinPanel;
    engine::Handle<GUIManager> guiManager;
    engine::Handle<DataManager> dataManager;
    // NONE until the selection is first read.
    CharacterType m_CurSelCharacter = CharacterType::NONE;

    void awake() override;
    void onDestroy() override;

    // Reads "CharacterInfoData.txt" (the downloaded copy first, else the copy in the build). A copy
    // that does not read or does not hold is logged and the copy in the build is tried; without a
    // usable copy the scene's roster stays. Every entry that asks for nothing is then unlocked.
    void ReadData();
    void ReadPrefsData();
    void ReadCharacterUnlockData();
    void ReadCharacterTokensData();

    // Null when the roster has no entry of that type.
    Character* GetCharacterData(CharacterType type);
    bool IsCharacterUnlocked(CharacterType type);
    // Every character after the first is unlocked or coming soon.
    bool IsAllCharacterUnlocked();
    void SetCharacterUnlocked(CharacterType type);
    void SetCharCollectedTokens(CharacterType type, int count);
    // The price left once the collected tokens are taken off; 0 once they are worth it all.
    int GetCharacterUnlockAmount(CharacterType type);
    // The type whose token comes next, drawn by weight among the locked characters after the first
    // that are not coming soon; 0 when there is none.
    int GetNextCharacterToken();
    PowerUpTypes GetLinkedPowerup(CharacterType type);
    int GetPowerupFrequency(CharacterType type);

    // The selected character, "CUR_CHAR" read on first use. Choosing another destroys the hero's
    // object; a type without a roster entry is refused.
    CharacterType CurrentSelChar();
    void CurrentSelChar(CharacterType type);
    // Null when the scene has no template for the selected character.
    std::shared_ptr<const engine::Template> GetSelectedCharacter();
    // The localised name of character 0 to 4; empty for any other value.
    static std::string GetCharacterName(int type);

    // One-time moves of the older character line's progress into the roster; nothing calls them.
    void RetainOldCharacterData();
    void RetainItemProgression();

private:
    void ConvertOlderItemsToToken(CharacterType type);
    // Adopts the first copy that reads and holds; false when neither does.
    bool UseRoster(const std::optional<std::string>& text, const char* which);
    DataManager* data() const;
    InfiniteObjectManager* world() const;
};
