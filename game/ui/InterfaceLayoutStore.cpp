// The interface kinds of the store screen, its buttons and the special items screen.
#include "ui/InterfaceLayoutStore.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "store/CharactersUI.h"
#include "store/SpecialPowerUpPanel.h"
#include "store/StoreEventListener.h"
#include "store/StorePanel.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/TemplateRefs.h"

using engine::TemplateCopy;
using engine::TemplateJson;
using ui::refs::componentAt;
using ui::refs::componentRef;
using ui::refs::componentRefList;
using ui::refs::lookUp;
using ui::refs::objectRef;

namespace {

// Throws TemplateError, naming the key, when the value is not a string. An empty string passes, so
// a caller that gives "" a meaning has to test for it itself, as pageRefs does.
std::string pathOf(const TemplateJson& j, const std::string& key) {
    if (!j.is_string()) throw engine::TemplateError(key + ": expected a path");
    return j.get<std::string>();
}

// Keeps the order of the JSON array, which pageRefs relies on to match paths to pages. An empty
// array gives an empty list, and one element that is not a string fails the whole list through
// pathOf.
std::vector<std::string> pathsOf(const TemplateJson& j, const std::string& key) {
    if (!j.is_array()) throw engine::TemplateError(key + ": expected a list of paths");
    std::vector<std::string> paths;
    for (const TemplateJson& p : j) paths.push_back(pathOf(p, key));
    return paths;
}

// A record's member set from one value of its JSON object.
template <class Row>
using Member = std::function<std::function<void(Row&, const TemplateCopy&)>(const TemplateJson&)>;

// Describes one record member that holds a component handle. The work is split in two: the outer
// function checks the JSON and takes the path out of it, and the function it returns finds the
// component in a given copy and stores it in the row. rows() depends on this split, since it runs
// the first part while reading and the second part for each copy it fills.
template <class Row, class W>
std::pair<std::string, Member<Row>> ref(const std::string& key, engine::Handle<W> Row::*m) {
    return {key, [key, m](const TemplateJson& j) {
                // The path is copied into the setter, so the setter does not refer to the JSON
                // value after the reading is over.
                const std::string path = pathOf(j, key);
                return std::function<void(Row&, const TemplateCopy&)>(
                    [key, m, path](Row& row, const TemplateCopy& copy) {
                        row.*m = componentAt<W>(copy, path, key);
                    });
            }};
}

// Same two steps as ref(), for a member that holds the game object itself: lookUp finds the object
// by its path, where ref() asks componentAt for a component on it.
template <class Row>
std::pair<std::string, Member<Row>> objectMember(const std::string& key,
                                                 engine::Handle<engine::GameObject> Row::*m) {
    return {key, [key, m](const TemplateJson& j) {
                const std::string path = pathOf(j, key);
                return std::function<void(Row&, const TemplateCopy&)>(
                    [key, m, path](Row& row, const TemplateCopy& copy) { row.*m = lookUp(copy, path, key); });
            }};
}

// The list form of ref(): all paths are checked while the JSON is read, and the setter then
// resolves them one by one. The handles end up in the order of the paths, one for each path.
template <class Row, class W>
std::pair<std::string, Member<Row>> refList(const std::string& key, std::vector<engine::Handle<W>> Row::*m) {
    return {key, [key, m](const TemplateJson& j) {
                const std::vector<std::string> paths = pathsOf(j, key);
                return std::function<void(Row&, const TemplateCopy&)>(
                    [key, m, paths](Row& row, const TemplateCopy& copy) {
                        (row.*m).clear();
                        // The list was emptied just before, so running the setter again on the
                        // same row replaces its handles instead of adding a second set behind
                        // them.
                        for (const std::string& p : paths)
                            (row.*m).emplace_back(componentAt<W>(copy, p, key));
                    });
            }};
}

// A list of records, each an object of the members above; an unknown member refuses the file.
template <class Row, class Owner>
void rows(engine::ComponentKindBuilder<Owner>& kind, const std::string& key, std::vector<Row> Owner::*list,
          std::vector<std::pair<std::string, Member<Row>>> members) {
    // Both `members` and `list` are captured by value. The table is often a temporary built in the
    // call to rows(), and the function stored in the kind has to go on working after that call has
    // returned.
    kind.custom(key, [key, list, members](const TemplateJson& j) {
        if (!j.is_array()) throw engine::TemplateError(key + ": expected a list of records");
        // One inner list for each record, holding a setter for each member that the record names.
        // Two records with three and one members give two inner lists of three and one setters.
        std::vector<std::vector<std::function<void(Row&, const TemplateCopy&)>>> sets;
        for (const TemplateJson& row : j) {
            if (!row.is_object()) throw engine::TemplateError(key + ": a record is an object");
            // This reference is used only until the record is finished. The next emplace_back may
            // move the outer vector's elements, so it must not be kept beyond this pass of the
            // loop.
            auto& set = sets.emplace_back();
            for (const auto& [name, value] : row.items()) {
                // Members are matched by exact name, so their order within a record does not
                // matter, and a record may leave some of them out.
                const auto found = std::find_if(members.begin(), members.end(),
                                                [&name](const auto& member) { return member.first == name; });
                if (found == members.end())
                    throw engine::TemplateError(key + ": unknown member \"" + name + "\"");
                // Calling the member here reads its value at once, so a wrong type throws while
                // the file is read and not later, when a copy is filled.
                set.push_back(found->second(value));
            }
        }
        // The returned function owns the prepared setters and can fill any number of owners
        // without going back to the JSON.
        return std::function<void(Owner&, const TemplateCopy&)>(
            [list, sets](Owner& owner, const TemplateCopy& copy) {
                (owner.*list).assign(sets.size(), Row{});
                // The list has just been reset to one default row for each record, so earlier
                // contents are gone and a member missing from the JSON keeps the default of Row.
                // With two records, r runs over 0 and 1 and each row receives only its own
                // setters.
                for (size_t r = 0; r < sets.size(); ++r)
                    for (const auto& set : sets[r]) set((owner.*list)[r], copy);
            });
    });
}

// By page: a list of exactly as many paths as there are pages, "" for none.
template <class Owner, class W, size_t N>
void pageRefs(engine::ComponentKindBuilder<Owner>& kind, const std::string& key,
              std::array<engine::Handle<W>, N> Owner::*member) {
    // N is deduced from the array member, so changing the size of that array also changes how many
    // paths a layout file has to list under this key.
    kind.custom(key, [key, member](const TemplateJson& j) {
        const std::vector<std::string> paths = pathsOf(j, key);
        // The position in the list is the page number, so a shorter or longer list is refused
        // rather than filled in part. A page without a target still needs its "" to keep the later
        // ones in place.
        if (paths.size() != N)
            throw engine::TemplateError(key + ": expected " + std::to_string(N) + " paths");
        return std::function<void(Owner&, const TemplateCopy&)>(
            [key, member, paths](Owner& o, const TemplateCopy& copy) {
                for (size_t i = 0; i < N; ++i) {
                    // The handle of a page without a path is skipped, not cleared, so it keeps
                    // whatever value the owner already had there.
                    if (paths[i].empty()) continue;
                    // The branch is chosen at compile time, so componentAt is not instantiated
                    // with GameObject, which is looked up as an object and not as a component.
                    if constexpr (std::is_same_v<W, engine::GameObject>)
                        (o.*member)[i] = lookUp(copy, paths[i], key);
                    else
                        (o.*member)[i] = componentAt<W>(copy, paths[i], key);
                }
            });
    });
}

// Registers the store screen's kinds. Each key is tied to a member through a member pointer, so a
// new member needs an entry here before a layout file can set it.
void defineStorePanel(engine::ComponentKinds& kinds) {
    auto store = kinds.define<StorePanel>("StorePanel");
    using S = StorePanel;
    // A table can hold member pointers of one type only, which is why the click receivers and the
    // store listeners have separate tables. In both, the key is spelled like the member.
    const std::pair<const char*, engine::Handle<GUIClickEventReceiver> S::*> receivers[] = {
        {"BackButton", &S::BackButton}, {"UpgradeButton", &S::UpgradeButton},
        {"IAPButton", &S::IAPButton},   {"PowerUpsButton", &S::PowerUpsButton},
        {"Upgrade1", &S::Upgrade1},     {"Upgrade2", &S::Upgrade2},
        {"Upgrade3", &S::Upgrade3},     {"Upgrade4", &S::Upgrade4},
        {"Upgrade5", &S::Upgrade5}};
    for (const auto& [key, member] : receivers) componentRef(store, key, member);
    const std::pair<const char*, engine::Handle<StoreEventListener> S::*> listeners[] = {
        {"BuyHeadStart", &S::BuyHeadStart},
        {"BuyMegaHeadStart", &S::BuyMegaHeadStart},
        {"BuyScoreBooster", &S::BuyScoreBooster},
        {"CoinPouch", &S::CoinPouch},
        {"CoinPot", &S::CoinPot},
        {"CoinBarrel", &S::CoinBarrel},
        {"MysteryBox", &S::MysteryBox},
        {"ViewMysteryBoxPrice", &S::ViewMysteryBoxPrice},
        {"FbLoginbtn", &S::FbLoginbtn},
        {"FacebookInvite", &S::FacebookInvite},
        {"BuyRevive", &S::BuyRevive},
        {"VideoAd", &S::VideoAd}};
    for (const auto& [key, member] : listeners) componentRef(store, key, member);
    componentRef(store, "CurrentCoins", &S::CurrentCoins);
    componentRef(store, "CurrentPremiumCoins", &S::CurrentPremiumCoins);
    componentRef(store, "freeTokensLabel", &S::freeTokensLabel);
    objectRef(store, "FbLogin", &S::FbLogin);
    objectRef(store, "Invite_Friends", &S::Invite_Friends);
    objectRef(store, "WatchVideo_Btn", &S::WatchVideo_Btn);
    objectRef(store, "UpgradeData5", &S::UpgradeData5);
    componentRef(store, "StoreGrid", &S::StoreGrid);
    componentRef(store, "UpgradeGrid", &S::UpgradeGrid);
    componentRefList(store, "storeScrollViews", &S::storeScrollViews);
    componentRef(store, "centerSprite", &S::centerSprite);
    store.field("unselectedButtonText", &S::unselectedButtonText);
    store.field("selectedButtonText", &S::selectedButtonText);
    using I = S::StoreIAPItem;
    // The item's name is plain text and not a path, so its entry is written out by hand: it reads
    // the string once, and its setter ignores the copy. The other members go through ref and
    // refList.
    rows<I>(store, "IAPItems", &S::IAPItems,
            {{"name",
              [](const TemplateJson& j) {
                  std::string name;
                  engine::readTemplateValue(j, name);
                  return std::function<void(I&, const TemplateCopy&)>(
                      [name](I& row, const TemplateCopy&) { row.name = name; });
              }},
             ref<I>("offerLabel", &I::offerLabel),
             ref<I>("offerImage", &I::offerImage),
             refList<I>("additionalLabels", &I::additionalLabels),
             refList<I>("quantityLabels", &I::quantityLabels)});

    // Defined without any fields, so the kind can be named in a layout but takes no settings from
    // here.
    kinds.define<StoreManager>("StoreManager");
    auto hide = kinds.define<HideBuyNaansScreen>("HideBuyNaansScreen");
    objectRef(hide, "hideBuyNaansScreen", &HideBuyNaansScreen::hideBuyNaansScreen);

    auto listener = kinds.define<StoreEventListener>("StoreEventListener");
    // The layout file spells a command by its name, and the name is turned into the enum value
    // once, while reading. The setter then only stores the value.
    listener.custom("clickType", [](const TemplateJson& j) {
        std::string name;
        engine::readTemplateValue(j, name);
        StoreEventType type = StoreEventType::None;
        bool found = false;
        // Tries the values 0 to 30, both included, and stops at the first whose name matches. A
        // command numbered above 30 cannot be named in a layout until this bound is raised.
        for (int value = 0; value <= 30 && !found; ++value)
            if (StoreEventTypeName(static_cast<StoreEventType>(value)) == name) {
                type = static_cast<StoreEventType>(value);
                found = true;
            }
        // The starting value None does not stand for "not found". The flag does, so an unknown
        // name throws instead of quietly becoming None.
        if (!found) throw engine::TemplateError("no store command \"" + name + "\"");
        return std::function<void(StoreEventListener&, const TemplateCopy&)>(
            [type](StoreEventListener& l, const TemplateCopy&) { l.clickType = type; });
    });
    objectRef(listener, "UpgradePanel", &StoreEventListener::UpgradePanel);
}

// A press on the button at path runs the operation of its owner.
template <class Owner>
void bindPress(Owner& owner, const TemplateCopy& copy, const std::string& path, const std::string& key,
               void (Owner::*operation)()) {
    // Without a button at the path there is nothing to bind, and the owner is left as it is.
    auto* button = componentAt<engine::ui::Button>(copy, path, key);
    if (!button) return;
    // The button keeps this function and may outlive the owner, so it captures a handle and not a
    // pointer. The handle is asked again at each press, and a press after the owner is gone does
    // nothing.
    button->setHandler(key, [self = engine::Handle<Owner>(&owner), operation] {
        if (Owner* o = self.get()) (o->*operation)();
    });
}

// Registers the character card and the panel that shows the cards next to the three lists of
// power-up records. The panel's buttons are bound to its operations here as well.
void defineSpecialItems(engine::ComponentKinds& kinds) {
    auto card = kinds.define<CharactersUI>("CharactersUI");
    using C = CharactersUI;
    componentRef(card, "displayName", &C::displayName);
    componentRef(card, "description", &C::description);
    componentRef(card, "selected", &C::selected);
    componentRef(card, "locked", &C::locked);
    componentRef(card, "background", &C::background);
    componentRef(card, "greyedImage", &C::greyedImage);
    componentRef(card, "progress", &C::progress);
    componentRef(card, "progressLabel", &C::progressLabel);
    componentRef(card, "image", &C::image);
    componentRef(card, "powerupImage", &C::powerupImage);
    componentRef(card, "powerupDesc", &C::powerupDesc);
    objectRef(card, "notification", &C::notification);
    objectRef(card, "characterProfileHolder", &C::characterProfileHolder);
    objectRef(card, "comingSoonPatch", &C::comingSoonPatch);
    objectRef(card, "gridObject", &C::gridObject);

    auto panel = kinds.define<SpecialPowerUpPanel>("SpecialPowerUpPanel");
    using P = SpecialPowerUpPanel;
    using R = SpecialPowerUpsUI;
    // The three power-up lists share the row type SpecialPowerUpsUI and therefore one table of
    // members. A member added here becomes available to all three, and rows() takes the table by
    // value, so each list keeps its own copy.
    const std::vector<std::pair<std::string, Member<R>>> record = {
        ref<R>("displayName", &R::displayName),
        ref<R>("description", &R::description),
        ref<R>("cost", &R::cost),
        ref<R>("unlockCost", &R::unlockCost),
        ref<R>("selected", &R::selected),
        ref<R>("locked", &R::locked),
        ref<R>("upgradeGrid", &R::upgradeGrid),
        objectMember<R>("unlockButton", &R::unlockButton),
        objectMember<R>("upgradeButton", &R::upgradeButton),
        objectMember<R>("fullyUpgraded", &R::fullyUpgraded),
        objectMember<R>("info", &R::info),
        objectMember<R>("lockedGrid", &R::lockedGrid)};
    rows<R>(panel, "hoverBoardsUI", &P::hoverBoardsUI, record);
    rows<R>(panel, "headStartsUI", &P::headStartsUI, record);
    rows<R>(panel, "megaHeadStartsUI", &P::megaHeadStartsUI, record);
    // The characters are listed by paths to components of their own, so unlike the three lists
    // above they have no record members in this panel.
    componentRefList(panel, "charactersUI", &P::charactersUI);
    const std::pair<const char*, engine::Handle<engine::GameObject> P::*> objects[] = {
        {"dragHoverBoard", &P::dragHoverBoard},         {"dragHeadStart", &P::dragHeadStart},
        {"dragMegaHeadStart", &P::dragMegaHeadStart},   {"dragCharacters", &P::dragCharacters},
        {"hoverboardPanel", &P::hoverboardPanel},       {"headStartPanel", &P::headStartPanel},
        {"megaHeadStartPanel", &P::megaHeadStartPanel}, {"charactersPanel", &P::charactersPanel}};
    for (const auto& [key, member] : objects) objectRef(panel, key, member);
    componentRef(panel, "characterButton", &P::characterButton);
    // Stores nothing in the panel: the path is read once, and for each copy the button found there
    // is given SelectCharacter as its press.
    panel.custom("characterSelectButton", [](const TemplateJson& j) {
        const std::string path = pathOf(j, "characterSelectButton");
        return std::function<void(P&, const TemplateCopy&)>([path](P& owner, const TemplateCopy& copy) {
            bindPress(owner, copy, path, "characterSelectButton", &P::SelectCharacter);
        });
    });
    componentRef(panel, "CurrentCoins", &P::CurrentCoins);
    componentRef(panel, "CurrentPremiumCoins", &P::CurrentPremiumCoins);
    pageRefs(panel, "selectButtonTexts", &P::selectButtonTexts);
    pageRefs(panel, "lockedButton", &P::lockedButton);
    pageRefs(panel, "coinsOnButton", &P::coinsOnButton);
    pageRefs(panel, "tokensOnButton", &P::tokensOnButton);
    // The scene's press bindings: the page buttons, the gear pages' select button and the characters
    // page's own select button.
    panel.custom("pageButtons", [](const TemplateJson& j) {
        // The keys of this object choose the page and the values are the button paths, so the
        // order is free. A page that is left out simply gets no press from here.
        if (!j.is_object()) throw engine::TemplateError("pageButtons: expected an object of paths by page");
        using Page = void (P::*)();
        // Maps the page names of the layout file to the panel's operations. For example, the key
        // "headStart" makes its button run EnableHeadStartPanel.
        const std::pair<const char*, Page> pages[] = {{"characters", &P::EnableCharactersPanel},
                                                      {"hoverBoard", &P::EnableHoverboardPanel},
                                                      {"headStart", &P::EnableHeadStartPanel},
                                                      {"megaHeadStart", &P::EnableMegaHeadStartPanel}};
        std::vector<std::pair<std::string, Page>> bound;
        for (const auto& [key, value] : j.items()) {
            const auto found = std::find_if(std::begin(pages), std::end(pages),
                                            [&key](const auto& page) { return key == page.first; });
            if (found == std::end(pages)) throw engine::TemplateError("pageButtons: no page \"" + key + "\"");
            // The operation is stored next to the path, so the names are resolved during reading
            // and a misspelt page has already thrown before any button is bound.
            bound.emplace_back(pathOf(value, "pageButtons"), found->second);
        }
        return std::function<void(P&, const TemplateCopy&)>([bound](P& owner, const TemplateCopy& copy) {
            for (const auto& [path, page] : bound) bindPress(owner, copy, path, "pageButtons", page);
        });
    });
    panel.custom("selectButton", [](const TemplateJson& j) {
        const std::string path = pathOf(j, "selectButton");
        return std::function<void(P&, const TemplateCopy&)>([path](P& owner, const TemplateCopy& copy) {
            bindPress(owner, copy, path, "selectButton", &P::SelectCurrentSP);
        });
    });
}

} // namespace

// The one function here that other code can call, as the rest is in an unnamed namespace. A new
// group of store kinds has to be called from here to be registered.
void DefineStoreKinds(engine::ComponentKinds& kinds) {
    defineStorePanel(kinds);
    defineSpecialItems(kinds);
}
