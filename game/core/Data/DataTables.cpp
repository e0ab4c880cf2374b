/*
 * Turns the shipped data texts into the static tables and the data asset, refusing a whole
 * document at its first broken rule. A text is parsed, wrapped in a Node that knows its path and
 * walked by the read functions; they throw Invalid, which readDocument turns into an error text.
 * Ranges are checked on the way, rules that join several lists afterwards. The static tables also
 * draw on the upgrade table and on the names of the current templates, so characters and world
 * have to be loaded before LoadStaticData. The Load functions log a failure and hand back empty
 * tables instead.
 */
#include "core/Data/DataTables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

#include "core/Data/SaveDataJson.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "runner/Characters/CharacterTemplates.h"
#include "store/CharacterAdonsPanel.h"
#include "store/UpgradeData.h"
#include "store/UpgradeXMLReader.h"
#include "world/InfiniteGenerator/WorldTemplates.h"

using nlohmann::json;

namespace {

// Thrown inside the reader only; the Read functions turn it into their error text.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Enumerator names by value, as the authored files write them.
constexpr std::array<std::string_view, 17> PowerUpNames = {
    "DoubleCoin", "CoinMagnet", "Invincibility", "SpeedIncrease", "HeadStart", "MegaHeadStart",
    "Revive",     "MegaCoin",   "MysteryBox",    "ScoreBooster",  "MileStone", "JetPack",
    "HoverBoard", "Dovuv",      "Modak",         "Cap",           "None"};
// In these lists the position is the enumerator's value, so their order must follow the enum. This
// one begins with NONE, the next does not: SOLVANI_WARRIOR is 2 here and 1 there, which is why
// checkVariantTables adds 1 between them.
constexpr std::array<std::string_view, 6> CatalogueCharacterNames = {
    "NONE", "SOLVANI", "SOLVANI_WARRIOR", "SOLVANI_MIGHTY", "SOLVANI_SUPREME", "YELNA"};
constexpr std::array<std::string_view, 7> OlderLineNames = {
    "SOLVANI", "SOLVANI_WARRIOR", "SOLVANI_MIGHTY", "SOLVANI_SUPREME", "YELNA", "WARRIOR_SOLVANI", "DEFAULT"};
// Read into both Add_On_Rewards::eAddOns and AddOnsType, so the two enums have to keep the same
// order.
constexpr std::array<std::string_view, 8> AddOnNames = {"NONE",  "CROWN", "BRACELET",    "BOTTOM_PIECE",
                                                        "BOOTS", "BELTS", "CHEST_PIECE", "ANKLET"};
constexpr std::array<std::string_view, 12> RewardNames = {
    "NONE",         "COINS",         "SHIELD",        "SPEEDBOOST",       "HEADSTART", "COIN_MAGNET",
    "COIN_DOUBLER", "SCORE_BOOSTER", "MEGAHEADSTART", "PREMIUM_CURRENCY", "CAP",       "MAX"};
constexpr std::array<std::string_view, 3> BoxTypeNames = {"NONE", "MYSTERY_BOX", "SUPER_MYSTERY_BOX"};
constexpr std::array<std::string_view, 4> RarityNames = {"NONE", "COMMON", "SPECIAL", "RARE"};

// One value of the document with the path that leads to it, for the error messages.
class Node {
public:
    Node(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool has(const char* name) const { return value_.is_object() && value_.contains(name); }
    [[noreturn]] void fail(const std::string& what) const { throw Invalid(path_ + ": " + what); }

    Node member(const char* name) const {
        if (!value_.is_object()) fail("is not an object");
        const auto it = value_.find(name);
        if (it == value_.end()) fail(std::string("has no \"") + name + "\"");
        return Node(*it, path_ + "." + name);
    }

    // The value is taken as long long first, so one too big for int is refused by the range test
    // instead of being cut down. A number written with a fraction, even 5.0, is no whole number
    // here.
    int integer(int low, int high) const {
        if (!value_.is_number_integer()) fail("is not a whole number");
        const auto v = value_.get<long long>();
        if (v < low || v > high)
            fail("is " + std::to_string(v) + ", outside " + std::to_string(low) + ".." +
                 std::to_string(high));
        return static_cast<int>(v);
    }
    float number(float low) const {
        if (!value_.is_number()) fail("is not a number");
        const double v = value_.get<double>();
        if (!(v >= low) || v > 1e9) fail("is out of range");
        return static_cast<float>(v);
    }
    std::string text() const {
        if (!value_.is_string()) fail("is not a text");
        return value_.get<std::string>();
    }
    // Gives the position of the exact name, upper and lower case counting. An unknown name throws,
    // so a returned value lies in 0..N-1 and can be cast to the enum.
    template <size_t N> int name(const std::array<std::string_view, N>& names) const {
        const std::string given = text();
        for (size_t i = 0; i < N; ++i)
            if (names[i] == given) return static_cast<int>(i);
        fail("\"" + given + "\" is not a known name");
    }
    // Gives each element its own path, ending for example in "powerUps[2]", so a later failure
    // names the entry it came from.
    std::vector<Node> items() const {
        if (!value_.is_array()) fail("is not a list");
        std::vector<Node> out;
        for (size_t i = 0; i < value_.size(); ++i)
            out.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
        return out;
    }

    int integer(const char* field, int low, int high) const { return member(field).integer(low, high); }
    std::string text(const char* field) const { return member(field).text(); }
    std::vector<Node> items(const char* field) const { return member(field).items(); }
    template <size_t N> int name(const char* field, const std::array<std::string_view, N>& names) const {
        return member(field).name(names);
    }

private:
    // A reference: the parsed document has to outlive each Node, so the function passed to
    // readDocument must return copied values and not a Node.
    const json& value_;
    std::string path_;
};

// The result type follows from what `read` returns. The document lives in this function until
// `read` is done, which is as long as the Nodes need it. Only Invalid is caught; other exceptions
// pass to the caller. `error` is written on failure alone.
template <class Read>
auto readDocument(std::string_view text, std::string_view what, std::string& error, Read read)
    -> std::optional<decltype(read(std::declval<const Node&>()))> {
    const auto doc = SaveDataJson::Parse(text, what);
    if (!doc) {
        error = std::string(what) + " is not JSON";
        return std::nullopt;
    }
    try {
        return read(Node(*doc, std::string(what)));
    } catch (const Invalid& invalid) {
        error = invalid.what();
    }
    return std::nullopt;
}

// ---- static tables --------------------------------------------------------------------------------

// The name of a template of `known`; "" only where `mayBeEmpty`.
std::string templateName(const Node& node, const std::set<std::string, std::less<>>& known, const char* what,
                         bool mayBeEmpty) {
    // A name that is not empty must be known even where `mayBeEmpty` is set; the flag lets through
    // just the empty one.
    std::string name = node.text();
    if (name.empty() ? !mayBeEmpty : !known.contains(name))
        node.fail("\"" + name + "\" names no " + what + " template");
    return name;
}

StaticDataTables readStaticData(const Node& root, const std::vector<UpgradeDataItem>& upgrades,
                                const DataTables::TemplateNames& templates) {
    // Builds the tables in a local object, so a throw leaves nothing half filled. Lengths and
    // costs of all types go into two flat lists: each type adds totalPowerUpLevels + 1 lengths and
    // totalPowerUpLevels costs. With 5 levels, type 2 has its lengths at 12..17 and its costs at
    // 10..14. The counts checked below are what makes this indexing hold.
    StaticDataTables tables;
    tables.totalPowerUpLevels = root.integer("totalPowerUpLevels", 1, 20);
    const int steps = tables.totalPowerUpLevels;

    const std::vector<Node> powerUps = root.items("powerUps");
    // One entry per levelled type, in type order.
    if (powerUps.size() != PowerUpNames.size() - 1)
        root.member("powerUps")
            .fail("must list the " + std::to_string(PowerUpNames.size() - 1) + " power-up types");
    for (size_t t = 0; t < powerUps.size(); ++t) {
        const Node& entry = powerUps[t];
        // The place decides the type, as upgrade rows and flat lists are found by index. The loop
        // ends before None, so that name is refused at each place.
        if (entry.name("type", PowerUpNames) != static_cast<int>(t))
            entry.member("type").fail("must be " + std::string(PowerUpNames[t]) + " at this place");
        tables.powerUpTitle.push_back(entry.text("title"));
        tables.powerUpDescription.push_back(entry.text("description"));
        tables.powerUpPrefab.push_back(
            templateName(entry.member("prefab"), templates.pickups, "pick-up", true));

        // Each value with the place it came from, for the messages.
        std::vector<float> seconds;
        std::vector<std::string> secondsAt;
        std::vector<int> prices;
        std::vector<std::string> pricesAt;
        // A row of 0 or more means the type is upgradable and takes its levels from the upgrade
        // table; a negative one means the entry brings its own durations and costs.
        const int row = UpgradeData::UpgradeRowOf(static_cast<PowerUpTypes>(t));
        if (row >= 0) {
            // The store's upgrade table is the one source of an upgradable power-up's levels.
            for (const char* own : {"durations", "costs"})
                if (entry.has(own))
                    entry.member(own).fail(std::string("comes from ") + UpgradeXMLReader::ResourceName +
                                           "; leave it out here");
            // UPGRADE_LEVELS counts the level before the first upgrade too, hence one less: 6
            // levels would mean 5 steps. Were the numbers to differ, the loops below would skip
            // levels or ask for missing ones.
            if (steps != UpgradeDataItem::UPGRADE_LEVELS - 1)
                root.member("totalPowerUpLevels")
                    .fail("must be " + std::to_string(UpgradeDataItem::UPGRADE_LEVELS - 1) +
                          ", as in the upgrade table");
            const std::string place = entry.path() + " (" + UpgradeXMLReader::ResourceName + " upgrade " +
                                      std::to_string(row) + ")";
            // An empty table, which LoadStaticData passes after a failed load, is refused here at
            // the first upgradable type.
            if (static_cast<size_t>(row) >= upgrades.size())
                throw Invalid(place + ": is not in the upgrade table");
            const UpgradeDataItem& upgrade = upgrades[static_cast<size_t>(row)];
            for (int level = 0; level <= steps; ++level) {
                secondsAt.push_back(place + " duration[" + std::to_string(level) + "]");
                const int duration = upgrade.GetDuration(level);
                if (duration < 0) throw Invalid(secondsAt.back() + ": is out of range");
                seconds.push_back(static_cast<float>(duration));
            }
            // Prices start at level 1, as nothing is paid for level 0: 5 steps give six durations
            // and five prices.
            for (int level = 1; level <= steps; ++level) {
                pricesAt.push_back(place + " cost[" + std::to_string(level) + "]");
                const std::optional<int> price = UpgradeXMLReader::ReadWholeNumber(upgrade.getCost(level));
                if (!price || *price < 1 || *price > 10000000)
                    throw Invalid(pricesAt.back() + ": is not a price of 1..10000000");
                prices.push_back(*price);
            }
        } else {
            // Fills the same four lists as the upgrade table does, so the checks after the branch
            // serve both sources.
            const std::vector<Node> durations = entry.items("durations");
            if (durations.size() != static_cast<size_t>(steps + 1))
                entry.member("durations")
                    .fail("must hold one duration per level, " + std::to_string(steps + 1));
            for (const Node& d : durations) {
                seconds.push_back(d.number(0));
                secondsAt.push_back(d.path());
            }
            const std::vector<Node> costs = entry.items("costs");
            if (costs.size() != static_cast<size_t>(steps))
                entry.member("costs").fail("must hold one price per upgrade step, " + std::to_string(steps));
            for (const Node& c : costs) {
                prices.push_back(c.integer(1, 10000000));
                pricesAt.push_back(c.path());
            }
        }

        // A timed power-up lasts longer at every level; one whose length is fixed keeps it at all.
        const bool fixed =
            std::adjacent_find(seconds.begin(), seconds.end(), std::not_equal_to<>()) == seconds.end();
        // `fixed` is true when no two neighbours differ. Lengths 10, 10, 10 are fixed and pass;
        // 10, 12, 12 are not, and fail at level 2 because 12 is not more than 12.
        for (size_t level = 1; level < seconds.size() && !fixed; ++level)
            if (seconds[level] <= seconds[level - 1])
                throw Invalid(secondsAt[level] + ": must last longer than the level below");
        tables.powerUpLength.insert(tables.powerUpLength.end(), seconds.begin(), seconds.end());

        // Prices have no such exception: 100, 100 is refused. Starting at 1 leaves a single price
        // without a comparison.
        for (size_t step = 1; step < prices.size(); ++step)
            if (prices[step] <= prices[step - 1])
                throw Invalid(pricesAt[step] + ": must cost more than the step below");
        tables.powerUpCost.insert(tables.powerUpCost.end(), prices.begin(), prices.end());
    }

    const std::vector<Node> characters = root.items("characters");
    if (characters.empty()) root.member("characters").fail("is empty");
    for (const Node& character : characters) {
        // Title, description and prefab of a character share one index across the three lists, so
        // each round has to add to all of them; characterCount is then the size of each.
        tables.characterTitle.push_back(character.text("title"));
        tables.characterDescription.push_back(character.text("description"));
        // Unlike a pick-up, a character needs a prefab: an empty name fails, and so does each name
        // when no character templates are loaded.
        tables.characterPrefab.push_back(
            templateName(character.member("prefab"), templates.characters, "character", false));
    }
    tables.characterCount = static_cast<int>(characters.size());
    tables.chaseObjectPrefab =
        templateName(root.member("chaseObjectPrefab"), templates.pursuers, "pursuer", false);
    return tables;
}

// ---- data asset -----------------------------------------------------------------------------------

std::vector<MysteryBoxData> readBoxes(const Node& list) {
    // Reads the boxes with their tiers and rewards. Each box needs tier shares that add up to 100,
    // so 60, 30 and 10 pass, and a box without tiers, with a sum of 0, does not. A single tier may
    // have a share of 0.
    std::vector<MysteryBoxData> boxes;
    bool hasMysteryBox = false;
    using Reward = PowerUpDataManager::eRewardType;
    for (const Node& entry : list.items()) {
        MysteryBoxData box;
        box.m_MysteryBoxType =
            static_cast<MysteryBoxData::eMysteryBoxType>(entry.name("m_MysteryBoxType", BoxTypeNames));
        int shares = 0;
        for (const Node& tierNode : entry.items("m_MysteryBoxReward")) {
            MysteryBoxData::MysteryBoxReward tier;
            tier.m_Rarity = static_cast<MysteryBoxData::MysteryBoxReward::eRarity>(
                tierNode.name("m_Rarity", RarityNames));
            tier.m_Probability = tierNode.integer("m_Probability", 0, 100);
            shares += tier.m_Probability;
            const std::vector<Node> rewards = tierNode.items("m_MysteryBoxRewardData");
            if (rewards.empty())
                tierNode.member("m_MysteryBoxRewardData").fail("a tier needs at least one reward");
            for (const Node& rewardNode : rewards) {
                MysteryBoxData::MysteryBoxReward::MysteryBoxRewardData reward;
                // The range test below relies on the order of the enum: NONE lies below COINS, CAP
                // and MAX above PREMIUM_CURRENCY.
                reward.m_RewardType = static_cast<Reward>(rewardNode.name("m_RewardType", RewardNames));
                // The box grants coins, tokens, boosters and power-ups; a token of a character is no box
                // prize.
                if (reward.m_RewardType < Reward::COINS || reward.m_RewardType > Reward::PREMIUM_CURRENCY)
                    rewardNode.member("m_RewardType").fail("is not a kind a box can grant");
                const Node range = rewardNode.member("m_MinMax");
                reward.m_MinMax.Min = range.integer("Min", 0, 1000000);
                // Min is the lowest value allowed for Max, so a range can hold one number but not
                // run backwards: with Min 50, a Max of 40 is refused as outside 50..1000000.
                reward.m_MinMax.Max = range.integer("Max", reward.m_MinMax.Min, 1000000);
                // Range and m_Value are both required whatever the kind; the tests below then look
                // only at the part that the kind draws from. A Min of 9 for coins would give 9 /
                // 10 = 0 in whole numbers.
                reward.m_Value = rewardNode.integer("m_Value", 0, 1000000);
                // Coins are drawn in tens from Min / 10 up, tokens from Min up, everything else is m_Value.
                if (reward.m_RewardType == Reward::COINS && reward.m_MinMax.Min < 10)
                    range.member("Min").fail("coins must be at least 10, so every draw gives some");
                else if (reward.m_RewardType == Reward::PREMIUM_CURRENCY && reward.m_MinMax.Min < 1)
                    range.member("Min").fail("tokens must be at least 1, so every draw gives some");
                else if (reward.m_RewardType != Reward::COINS &&
                         reward.m_RewardType != Reward::PREMIUM_CURRENCY && reward.m_Value < 1)
                    rewardNode.member("m_Value").fail("must give at least one");
                tier.m_MysteryBoxRewardData.push_back(reward);
            }
            box.m_MysteryBoxReward.push_back(std::move(tier));
        }
        if (shares != 100) entry.member("m_MysteryBoxReward").fail("the tier shares must add up to 100");
        // One MYSTERY_BOX is enough and further ones are accepted; an empty list fails after the
        // loop.
        if (box.m_MysteryBoxType == MysteryBoxData::eMysteryBoxType::MYSTERY_BOX) hasMysteryBox = true;
        boxes.push_back(std::move(box));
    }
    if (!hasMysteryBox) list.fail("needs a MYSTERY_BOX entry");
    return boxes;
}

std::vector<Add_On_Rewards> readMilestones(const Node& list) {
    std::vector<Add_On_Rewards> milestones;
    // Starting from 0 with a strict comparison, distances such as 500, 1200, 1200 fail at the
    // third entry. An empty list passes.
    int previous = 0;
    for (const Node& entry : list.items()) {
        Add_On_Rewards reward;
        reward.m_Character =
            static_cast<CharacterData::eCharacter>(entry.name("m_Character", CatalogueCharacterNames));
        if (reward.m_Character == CharacterData::eCharacter::NONE)
            entry.member("m_Character").fail("names no character");
        reward.m_AddOns = static_cast<Add_On_Rewards::eAddOns>(entry.name("m_AddOns", AddOnNames));
        if (reward.m_AddOns == Add_On_Rewards::eAddOns::NONE)
            entry.member("m_AddOns").fail("names no add-on");
        reward.m_Distance = entry.integer("m_Distance", 1, 100000000);
        // Milestones are passed in list order.
        if (reward.m_Distance <= previous)
            entry.member("m_Distance").fail("must be farther than the milestone before");
        previous = reward.m_Distance;
        milestones.push_back(reward);
    }
    return milestones;
}

std::vector<AddOnsType> readAddOnList(const Node& list) {
    std::vector<AddOnsType> addOns;
    for (const Node& item : list.items()) {
        // Order and repeats are kept as written. An empty list is returned as it is;
        // readCharacters decides that a stage may not have one.
        const auto addOn = static_cast<AddOnsType>(item.name(AddOnNames));
        if (addOn == AddOnsType::NONE) item.fail("names no add-on");
        addOns.push_back(addOn);
    }
    return addOns;
}

std::vector<CharacterData> readCharacters(const Node& list) {
    std::vector<CharacterData> characters;
    for (const Node& entry : list.items()) {
        CharacterData character;
        character.m_character =
            static_cast<CharacterData::eCharacter>(entry.name("m_character", CatalogueCharacterNames));
        for (const CharacterData& earlier : characters)
            if (earlier.m_character == character.m_character)
                entry.member("m_character").fail("is listed twice");
        character.m_price = entry.integer("m_price", 0, 1000000);
        // None to two stages pass here; checkVariantTables later asks for exactly two from the
        // three variants.
        const std::vector<Node> stages = entry.items("m_characterUnlockandRewards");
        if (stages.size() > 2)
            entry.member("m_characterUnlockandRewards").fail("a character has at most two stages");
        for (const Node& stageNode : stages) {
            CharacterData::CharacterUnlockandRewards stage;
            stage.m_adonsType = readAddOnList(stageNode.member("m_adonsType"));
            if (stage.m_adonsType.empty()) stageNode.member("m_adonsType").fail("a stage needs its add-ons");
            for (const Node& extraNode : stageNode.items("m_extraRewards")) {
                CharacterData::CharacterUnlockandRewards::ExtraRewards extra;
                extra.m_PowerUp =
                    static_cast<PowerUpDataManager::eRewardType>(extraNode.name("m_PowerUp", RewardNames));
                // Both numbers may be 0 at this point. Which one has to be above 0 depends on the
                // kind of reward and is checked for the variants in checkVariantTables.
                extra.extra_time_duration = extraNode.integer("extra_time_duration", 0, 3600);
                extra.Count = extraNode.integer("Count", 0, 1000);
                stage.m_extraRewards.push_back(extra);
            }
            character.m_characterUnlockandRewards.push_back(std::move(stage));
        }
        characters.push_back(std::move(character));
    }
    return characters;
}

std::vector<MileStoneRewards> readDropTables(const Node& list) {
    std::vector<MileStoneRewards> tables;
    for (const Node& entry : list.items()) {
        // The characters here are named by OlderLineNames, where the first variant is 1, not 2 as
        // in the character catalogue.
        MileStoneRewards table;
        table.m_Character =
            static_cast<LittleSolvaniManager::Character>(entry.name("m_Character", OlderLineNames));
        // The stage shares of a record have to reach 100 exactly, for instance 70 and 30; a record
        // without stages stays at 0 and is refused.
        int shares = 0;
        for (const Node& stageNode : entry.items("m_AdonsDataList")) {
            MileStoneRewards::AdonsData stage;
            stage.probability = stageNode.integer("probability", 0, 100);
            shares += stage.probability;
            const std::vector<Node> addOns = stageNode.items("m_UnlockAdonsDatalist");
            if (addOns.empty()) stageNode.member("m_UnlockAdonsDatalist").fail("a stage needs its add-ons");
            for (const Node& addOnNode : addOns) {
                MileStoneRewards::UnlockAdonsData addOn;
                addOn.m_adons = static_cast<AddOnsType>(addOnNode.name("m_adons", AddOnNames));
                if (addOn.m_adons == AddOnsType::NONE) addOnNode.member("m_adons").fail("names no add-on");
                addOn.count = addOnNode.integer("count", 1, 1000);
                stage.m_UnlockAdonsDatalist.push_back(addOn);
            }
            table.m_AdonsDataList.push_back(std::move(stage));
        }
        if (shares != 100) entry.member("m_AdonsDataList").fail("the stage shares must add up to 100");
        tables.push_back(std::move(table));
    }
    // A milestone box may draw any variant at either stage.
    for (int v = 1; v <= 3; ++v) {
        const auto variant = static_cast<LittleSolvaniManager::Character>(v);
        // `found` limits the stage test to the first record of a variant, the same one that
        // checkVariantTables picks with find_if; later records of it are not held to two stages.
        // Records of other characters are optional.
        bool found = false;
        for (const MileStoneRewards& table : tables)
            if (table.m_Character == variant && !found) {
                found = true;
                if (table.m_AdonsDataList.size() != 2)
                    list.fail(std::string(OlderLineNames[v]) + " needs two stages");
            }
        if (!found) list.fail("has no drop table for " + std::string(OlderLineNames[v]));
    }
    return tables;
}

std::vector<ProbabilityData> readVariantOdds(const Node& list) {
    // Reads lists of rows of shares. In entry 0 the rows shrink by one share each, for example 50,
    // 30, 20, then 60, 40, then 100. Further entries only have their shares checked to be 0..100.
    std::vector<ProbabilityData> odds;
    for (const Node& entry : list.items()) {
        ProbabilityData data;
        for (const Node& rowNode : entry.items("m_probability")) {
            ProbabilityData::Probability row;
            for (const Node& share : rowNode.items("m_probability"))
                row.m_probability.push_back({share.integer("probability", 0, 100)});
            data.m_probability.push_back(std::move(row));
        }
        odds.push_back(std::move(data));
    }
    // Row n is read when n variants are fully unlocked: one share per variant still locked.
    if (odds.empty() || odds[0].m_probability.size() != 3) list.fail("entry 0 needs three rows");
    for (size_t n = 0; n < 3; ++n) {
        const auto& shares = odds[0].m_probability[n].m_probability;
        if (shares.size() != 3 - n)
            list.fail("row " + std::to_string(n) + " of entry 0 needs " + std::to_string(3 - n) + " shares");
        int sum = 0;
        for (const auto& share : shares) sum += share.probability;
        if (sum != 100)
            list.fail("the shares of row " + std::to_string(n) + " of entry 0 must add up to 100");
    }
    return odds;
}

// What the carousel's stages and strip need of the tables: each variant with its two stages and a
// milestone record giving every add-on of the panels' slots, a picture for each stage reward, and
// seconds kept apart from counts so seconds are never paid out as boosters.
void checkVariantTables(const Node& root, const DataHandler& data) {
    using Kind = PowerUpDataManager::eRewardType;
    // Kept for the messages: the checks run on the finished data, which no longer knows its paths,
    // so a failure names the list and the variant.
    const Node characters = root.member("m_characterDataList");
    const Node milestones = root.member("m_MileStoneReward");
    for (int v = 1; v <= 3; ++v) {
        // `v` is the variant's number in the drop tables; the catalogue's is one higher because of
        // its leading NONE. For v = 1 both mean SOLVANI_WARRIOR.
        const auto variant = static_cast<CharacterData::eCharacter>(v + 1);
        const std::string name(OlderLineNames[static_cast<size_t>(v)]);
        const auto record =
            std::find_if(data.m_characterDataList.begin(), data.m_characterDataList.end(),
                         [variant](const CharacterData& c) { return c.m_character == variant; });
        if (record == data.m_characterDataList.end()) characters.fail("has no record of " + name);
        if (record->m_characterUnlockandRewards.size() != 2) characters.fail(name + " needs two stages");
        for (const auto& stage : record->m_characterUnlockandRewards)
            for (const auto& reward : stage.m_extraRewards) {
                // The kind decides which number must be set: SHIELD with a Count of 0 and 10
                // seconds passes, while HEADSTART needs a Count of 1 or more. Kinds in neither
                // group, such as COINS and COIN_DOUBLER, are refused.
                const bool seconds = reward.m_PowerUp == Kind::SHIELD ||
                                     reward.m_PowerUp == Kind::SPEEDBOOST ||
                                     reward.m_PowerUp == Kind::COIN_MAGNET;
                const bool counted =
                    reward.m_PowerUp == Kind::HEADSTART || reward.m_PowerUp == Kind::MEGAHEADSTART ||
                    reward.m_PowerUp == Kind::SCORE_BOOSTER || reward.m_PowerUp == Kind::PREMIUM_CURRENCY;
                const std::string what =
                    name + " rewards " + std::string(RewardNames[static_cast<size_t>(reward.m_PowerUp)]);
                if (!seconds && !counted) characters.fail(what + ", which the strip has no picture for");
                if (counted && reward.Count <= 0) characters.fail(what + " without a Count above 0");
                if (seconds && (reward.Count != 0 || reward.extra_time_duration <= 0))
                    characters.fail(what +
                                    " seconds, which need a Count of 0 and extra_time_duration above 0");
            }
        // Used below without a test for the end: readDropTables has made sure that each variant
        // has a record, so it has to run before this check.
        const auto table =
            std::find_if(data.m_MileStoneReward.begin(), data.m_MileStoneReward.end(),
                         [v](const MileStoneRewards& m) { return static_cast<int>(m.m_Character) == v; });
        for (AddOnsType addOn : CharacterAdonsPanel::SlotOrder) {
            bool given = false;
            for (const auto& group : table->m_AdonsDataList)
                for (const auto& entry : group.m_UnlockAdonsDatalist) given = given || entry.m_adons == addOn;
            if (!given)
                milestones.fail(name + " gives no add-on " +
                                std::string(AddOnNames[static_cast<size_t>(addOn)]));
        }
    }
}

DataHandler readDataHandler(const Node& root) {
    DataHandler data;
    data.m_MysteryBoxData = readBoxes(root.member("m_MysteryBoxData"));
    data.m_Add_on_reward = readMilestones(root.member("m_Add_on_reward"));
    data.m_characterDataList = readCharacters(root.member("m_characterDataList"));
    data.m_MileStoneReward = readDropTables(root.member("m_MileStoneReward"));
    data.m_ProbabilityData = readVariantOdds(root.member("m_ProbabilityData"));
    // Needs the character and milestone lists filled, so it runs after the read functions above.
    checkVariantTables(root, data);
    return data;
}

// Shared path of the shipped documents: load the text, let `read` turn it into a T, log what went
// wrong. A missing file and a refused one both end as an empty optional, so the caller handles one
// case, and the log tells them apart.
template <class T, class Read> std::optional<T> loadShipped(const char* name, Read read) {
    const std::optional<std::string> text = engine::Resources::loadText(name);
    if (!text) {
        engine::Log::error(std::string("DataTables: ") + name +
                           " is missing from the data folder; its tables stay empty");
        return std::nullopt;
    }
    std::string error;
    std::optional<T> tables = read(*text, error);
    if (!tables) engine::Log::error(std::string("DataTables: ") + error + "; the tables stay empty");
    return tables;
}

} // namespace

namespace DataTables {

// Copies the names out, so the sets do not depend on how long the templates live. With no
// templates loaded the sets stay empty, and each name looked up in them is then refused; null
// characters in the list are skipped.
TemplateNames CurrentTemplateNames() {
    TemplateNames names;
    if (const auto characters = CharacterTemplates::Current()) {
        for (const auto& character : characters->characters)
            if (character) names.characters.insert(character->name());
        if (characters->pursuer) names.pursuers.insert(characters->pursuer->name());
    }
    if (const auto world = WorldTemplates::Current())
        for (ObjectType type : {ObjectType::PowerUp, ObjectType::Collectible, ObjectType::FestivalItem})
            for (const engine::Template& pickup : world->templates[static_cast<size_t>(type)])
                names.pickups.insert(pickup.name());
    return names;
}

std::optional<StaticDataTables> ReadStaticData(std::string_view text,
                                               const std::vector<UpgradeDataItem>& upgrades,
                                               const TemplateNames& templates, std::string& error) {
    auto read = [&upgrades, &templates](const Node& root) {
        return readStaticData(root, upgrades, templates);
    };
    return readDocument(text, STATIC_DATA, error, read);
}

std::optional<std::vector<UpgradeDataItem>> ReadUpgradeTable(std::string_view text, std::string& error) {
    // The list has its full size before reading, and a table refused halfway is dropped instead of
    // returned.
    std::vector<UpgradeDataItem> upgrades(UpgradeData::ROWS);
    if (!UpgradeXMLReader::ReadUpgrades(text, upgrades, error)) return std::nullopt;
    return upgrades;
}

std::optional<DataHandler> ReadDataHandler(std::string_view text, std::string& error) {
    return readDocument(text, DATA_HANDLER, error, readDataHandler);
}

// The upgrade table and the template names are gathered first, as both go into the check of the
// static data. The lambda holds them by reference, which works because loadShipped calls it before
// returning.
StaticDataTables LoadStaticData() {
    // Without the upgrade table the static tables cannot hold and are refused, logged, like a bad one.
    const std::vector<UpgradeDataItem> upgrades =
        loadShipped<std::vector<UpgradeDataItem>>(UpgradeXMLReader::ResourceName, ReadUpgradeTable)
            .value_or(std::vector<UpgradeDataItem>());
    const TemplateNames templates = CurrentTemplateNames();
    auto read = [&upgrades, &templates](std::string_view text, std::string& error) {
        return ReadStaticData(text, upgrades, templates, error);
    };
    if (auto tables = loadShipped<StaticDataTables>(STATIC_DATA, read)) return std::move(*tables);
    return {};
}

// Never gives a null pointer. After a failure the asset exists but was not filled from the
// document, so users have to allow for a missing MYSTERY_BOX entry, which a loaded asset is sure
// to have.
std::shared_ptr<DataHandler> LoadDataHandler() {
    if (auto data = loadShipped<DataHandler>(DATA_HANDLER, &ReadDataHandler))
        return std::make_shared<DataHandler>(std::move(*data));
    return std::make_shared<DataHandler>();
}

} // namespace DataTables
