/*
 * Turns a tree of game objects into a readable listing or a JSON document. Both forms draw on the
 * same Items: describe makes at most one for a component, holding a text fragment and a JSON
 * record side by side, and itemsOf gathers those of one object. textNode and jsonNode then walk
 * the children recursively, each using its own half. State slots are read from the UIRoot on the
 * object passed in, if it has one. Nothing is cached, so each call shows the tree as it stands.
 */
#include "engine/ui/UIDump.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

using nlohmann::ordered_json;

namespace {

// Two decimals for the text form, so 0.4 shows as 0.40. A number too long for the buffer is cut
// short by snprintf.
std::string fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// Three decimals for the JSON form. Widening a float exposes its binary error, so 0.1f would be
// written as 0.10000000149011612; rounding after the widening gives 0.1.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// Each channel is clamped to 0..1 first and so fits in two digits. A channel of 0.5 becomes 127.5,
// which lround takes to 128, written 80.
std::string hexColor(Color c) {
    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(clampUnit(v) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// readableText escapes quotes and backslashes within the text, so the closing quote cannot be
// mistaken for one of its own.
std::string inQuotes(std::string_view s) {
    // Appending in place: g++ 12 warns falsely (-Wrestrict) on the concatenated form in Release.
    std::string out = "\"";
    out += readableText(s);
    out += '"';
    return out;
}

std::string size(const Widget& w) {
    return std::to_string(w.width()) + "x" + std::to_string(w.height());
}

// The names returned here and by the functions below are dump output, so changing one changes what
// golden tests compare. The switches have no default case; a value outside the enum falls through
// to "?".
const char* alignmentName(TextAlignment a) {
    switch (a) {
    case TextAlignment::Automatic:
        return "automatic";
    case TextAlignment::Left:
        return "left";
    case TextAlignment::Center:
        return "center";
    case TextAlignment::Right:
        return "right";
    case TextAlignment::Justified:
        return "justified";
    }
    return "?";
}

const char* effectName(LabelEffect e) {
    switch (e) {
    case LabelEffect::None:
        return "none";
    case LabelEffect::Shadow:
        return "shadow";
    case LabelEffect::Outline:
        return "outline";
    case LabelEffect::Outline8:
        return "outline8";
    }
    return "?";
}

const char* overflowName(Overflow o) {
    switch (o) {
    case Overflow::ShrinkContent:
        return "shrink";
    case Overflow::ClampContent:
        return "clamp";
    case Overflow::ResizeFreely:
        return "resize";
    case Overflow::ResizeHeight:
        return "resizeHeight";
    }
    return "?";
}

const char* typeName(SpriteType t) {
    switch (t) {
    case SpriteType::Simple:
        return "simple";
    case SpriteType::Sliced:
        return "sliced";
    case SpriteType::Tiled:
        return "tiled";
    case SpriteType::Filled:
        return "filled";
    }
    return "?";
}

const char* flipName(Flip f) {
    switch (f) {
    case Flip::Nothing:
        return "nothing";
    case Flip::Horizontally:
        return "horizontal";
    case Flip::Vertically:
        return "vertical";
    case Flip::Both:
        return "both";
    }
    return "?";
}

const char* fillName(FillDirection d) {
    switch (d) {
    case FillDirection::Horizontal:
        return "horizontal";
    case FillDirection::Vertical:
        return "vertical";
    case FillDirection::Radial90:
        return "radial90";
    case FillDirection::Radial180:
        return "radial180";
    case FillDirection::Radial360:
        return "radial360";
    }
    return "?";
}

// One thing on an object, as a text fragment and a JSON record.
struct Item {
    std::string text;
    ordered_json json = ordered_json::object();

    // The type opens the text and is the first JSON key, since ordered_json keeps insertion order.
    Item(const char* type) : text(type) { json["type"] = type; }
    // Adds to the text only; a caller that wants the value in the JSON record sets it there as
    // well.
    void word(const std::string& w) { text += " " + w; }
    // Takes the shown form and the JSON value separately, so that a number stays a number in JSON:
    // a font size of 24 is size=24 in the text and the number 24 in the record.
    template <class V> void field(const char* key, const std::string& shown, V&& value) {
        word(std::string(key) + "=" + shown);
        json[key] = std::forward<V>(value);
    }
    // Called only when the condition holds, so in JSON a false flag is a missing key, not a false
    // value.
    void flag(const char* key) {
        word(key);
        json[key] = true;
    }
    void color(Color c) {
        if (c != Color::white()) field("color", hexColor(c), hexColor(c));
    }
};

// Joins with commas the descriptions of the click handlers on the object and, at the button's own
// place among them, its handler name. The order is component order, and entries without a
// description leave no stray comma.
std::string buttonHandlers(const GameObject& go, const Button& b) {
    std::string out;
    for (const auto& c : go.components()) {
        if (c->isBeingDestroyed()) continue;
        std::string d;
        if (auto* h = dynamic_cast<const ClickHandler*>(c.get()))
            d = h->clickDescription();
        else if (c.get() == &b)
            d = b.handlerName();
        if (d.empty()) continue;
        if (!out.empty()) out += ",";
        out += d;
    }
    return out;
}

// Adds what the dump shows of one component, if anything.
void describe(const GameObject& go, const Component& c, std::vector<Item>& items) {
    // The casts are tried in turn and the first match wins, so a kind derived from another tested
    // here needs its own branch ahead of its base to be described differently.
    if (auto* l = dynamic_cast<const Label*>(&c)) {
        if (!l->enabled()) return;
        Item it("label");
        it.word(inQuotes(l->text()));
        it.json["text"] = l->text();
        if (!l->logicalText().empty()) {
            it.word("logical=" + inQuotes(l->logicalText()));
            it.json["logical"] = l->logicalText();
        }
        // Without an active font the key is left out of both forms.
        if (const Font* f = l->activeFont()) it.field("font", f->name(), f->name());
        it.field("size", std::to_string(l->fontSize()), l->fontSize());
        it.color(l->color());
        // Alignment, effect, gradient, overflow and line limit are written only when they differ
        // from the value tested here, so their absence from a dump also carries information: no
        // "align" means automatic.
        if (l->alignment() != TextAlignment::Automatic)
            it.field("align", alignmentName(l->alignment()), alignmentName(l->alignment()));
        if (l->effect() != LabelEffect::None) {
            it.field("effect", effectName(l->effect()), effectName(l->effect()));
            it.field("effectColor", hexColor(l->effectColor()), hexColor(l->effectColor()));
        }
        if (l->applyGradient()) it.flag("gradient");
        if (l->overflow() != Overflow::ShrinkContent)
            it.field("overflow", overflowName(l->overflow()), overflowName(l->overflow()));
        if (l->maxLineCount() > 0) it.field("maxLines", std::to_string(l->maxLineCount()), l->maxLineCount());
        items.push_back(std::move(it));
    } else if (auto* s = dynamic_cast<const Sprite*>(&c)) {
        if (!s->enabled()) return;
        Item it("sprite");
        it.word(inQuotes(s->spriteName()));
        it.json["sprite"] = s->spriteName();
        // The atlas goes into the JSON only. Two sprites of the same name from different atlases
        // therefore look alike in the text.
        if (!s->atlas().empty()) it.json["atlas"] = s->atlas();
        it.word(size(*s));
        // The braces build a JSON array, so a size shown as 172x172 in the text is [172,172] here.
        it.json["size"] = {s->width(), s->height()};
        if (s->type() != SpriteType::Simple) {
            it.word(typeName(s->type()));
            it.json["kind"] = typeName(s->type());
        }
        // Fill settings are shown for filled sprites alone; a sprite of another type may hold a
        // fill amount, but the dump does not mention it.
        if (s->type() == SpriteType::Filled) {
            it.word(fillName(s->fillDirection()));
            it.json["fillDirection"] = fillName(s->fillDirection());
            // The two forms differ in precision: an amount of 0.3333 is fill=0.33 in the text and
            // 0.333 in JSON.
            it.field("fill", fixed2(s->fillAmount()), rounded(s->fillAmount()));
            if (s->invertFill()) it.flag("inverted");
        }
        if (s->flip() != Flip::Nothing) it.field("flip", flipName(s->flip()), flipName(s->flip()));
        it.color(s->color());
        items.push_back(std::move(it));
    } else if (auto* t = dynamic_cast<const Texture*>(&c)) {
        if (!t->enabled()) return;
        Item it("texture");
        it.word(inQuotes(t->mainTexture()));
        it.json["texture"] = t->mainTexture();
        it.word(size(*t));
        it.json["size"] = {t->width(), t->height()};
        if (t->flip() != Flip::Nothing) it.field("flip", flipName(t->flip()), flipName(t->flip()));
        it.color(t->color());
        items.push_back(std::move(it));
    } else if (auto* r = dynamic_cast<const RawImage*>(&c)) {
        if (!r->enabled()) return;
        Item it("picture");
        const auto& pic = r->texture();
        // The picture's own size comes first and the widget's size after it, so a 64x64 picture in
        // a 200x100 widget reads "64x64 200x100". In JSON the picture's size is this same string,
        // while the widget's is an array.
        const std::string shown =
            pic ? std::to_string(pic->width()) + "x" + std::to_string(pic->height()) : "none";
        it.word(shown);
        it.json["picture"] = shown;
        it.word(size(*r));
        it.json["size"] = {r->width(), r->height()};
        it.color(r->color());
        items.push_back(std::move(it));
    } else if (auto* p = dynamic_cast<const Panel*>(&c)) {
        if (!p->enabled()) return;
        Item it("panel");
        it.field("depth", std::to_string(p->depth()), p->depth());
        // This is the panel's own alpha, not multiplied by that of the panels above it.
        if (p->alpha() != 1) it.field("alpha", fixed2(p->alpha()), rounded(p->alpha()));
        items.push_back(std::move(it));
    } else if (auto* b = dynamic_cast<const Button*>(&c)) {
        Item it("button");
        std::string handlers = buttonHandlers(go, *b);
        if (!handlers.empty()) it.word(handlers);
        // Written even when empty, unlike the text, so a button without handlers shows in JSON as
        // an empty string.
        it.json["handler"] = handlers;
        // The two marks come from separate tests: "disabled" from isEnabled() and "inert" from the
        // component's own enabled state.
        if (!b->isEnabled()) it.flag("disabled");
        if (!b->enabled()) it.flag("inert");
        items.push_back(std::move(it));
    } else if (auto* tg = dynamic_cast<const Toggle*>(&c)) {
        Item it("toggle");
        it.word(tg->value() ? "on" : "off");
        it.json["value"] = tg->value();
        // Group 0 is taken as no group and left out.
        if (tg->group() != 0) it.field("group", std::to_string(tg->group()), tg->group());
        if (!tg->enabled()) it.flag("inert");
        items.push_back(std::move(it));
    } else if (auto* pb = dynamic_cast<const ProgressBar*>(&c)) {
        // This branch takes sliders as well as plain progress bars; the second cast only picks the
        // name. Neither this branch nor the input field one looks at enabled(), so a disabled
        // component of these kinds is listed like an enabled one.
        Item it(dynamic_cast<const Slider*>(pb) ? "slider" : "progress");
        it.word(fixed2(pb->value()));
        it.json["value"] = rounded(pb->value());
        items.push_back(std::move(it));
    } else if (auto* in = dynamic_cast<const InputField*>(&c)) {
        Item it("input");
        it.word(inQuotes(in->value()));
        it.json["value"] = in->value();
        if (in->characterLimit() > 0)
            it.field("limit", std::to_string(in->characterLimit()), in->characterLimit());
        if (in->isSelected()) it.flag("selected");
        items.push_back(std::move(it));
    }
}

// A component being destroyed can still be in the object's list, so it is passed over here for
// both forms.
std::vector<Item> itemsOf(const GameObject& go) {
    std::vector<Item> items;
    for (const auto& c : go.components())
        if (!c->isBeingDestroyed()) describe(go, *c, items);
    return items;
}

// The test at the top covers the root and every child, so children are passed on unchecked. An
// object at level 2 is indented by four spaces.
void textNode(const GameObject& go, int level, std::string& out) {
    if (!go.activeInHierarchy() || go.isBeingDestroyed()) return;
    out.append(static_cast<size_t>(level) * 2, ' ');
    out += go.name();
    for (const Item& it : itemsOf(go)) out += " | " + it.text;
    out += "\n";
    for (Transform* child : go.transform().children()) textNode(child->gameObject(), level + 1, out);
}

// Expects an object that is active and not being destroyed: dumpJson tests the root and the loop
// below tests each child. Empty lists are not written, so a bare leaf has only its name.
ordered_json jsonNode(const GameObject& go) {
    ordered_json node = ordered_json::object();
    node["name"] = go.name();
    auto items = itemsOf(go);
    if (!items.empty()) {
        ordered_json list = ordered_json::array();
        // Moves the records out of the items, whose text halves are not used here.
        for (auto& it : items) list.push_back(std::move(it.json));
        node["items"] = std::move(list);
    }
    ordered_json children = ordered_json::array();
    for (Transform* child : go.transform().children()) {
        const GameObject& c = child->gameObject();
        if (c.activeInHierarchy() && !c.isBeingDestroyed()) children.push_back(jsonNode(c));
    }
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

} // namespace

// Neighbouring code points outside printable ASCII share one pair of angle brackets. inRun is true
// while a bracket is open, and the next plain or escaped character closes it: a, U+0645, U+0631, b
// gives a<U+0645 U+0631>b. A byte that is not UTF-8 is decoded to U+FFFD and shows as <U+FFFD>.
std::string readableText(std::string_view utf8) {
    std::string out;
    bool inRun = false;
    for (char32_t cp : decodeUtf8(utf8)) {
        const bool plain = cp >= 0x20 && cp < 0x7F;
        // Only these three have short escapes. Other control characters, and 0x7F, join a run as
        // code points, so a zero character shows as <U+0000>.
        const bool escaped = cp == '\n' || cp == '\t' || cp == '\r';
        if (inRun && (plain || escaped)) {
            out += ">";
            inRun = false;
        }
        if (plain) {
            // An unescaped < would read as the start of a run. A > needs no escape, because it
            // closes something only after such a <.
            if (cp == '\\' || cp == '"' || cp == '<') out += '\\';
            out += static_cast<char>(cp);
        } else if (escaped) {
            out += cp == '\n' ? "\\n" : cp == '\t' ? "\\t" : "\\r";
        } else {
            char buf[16];
            // Four digits are the minimum, not the limit: U+1F600 is written with five.
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
            out += inRun ? " " : "<";
            out += buf;
            inRun = true;
        }
    }
    // Closes a run that lasts to the end of the text.
    if (inRun) out += ">";
    return out;
}

// State values are escaped, so a line break inside one does not split its line; keys are written
// as they are. An inactive root still gets its state lines, followed by no tree.
std::string dumpTree(const GameObject& root) {
    std::string out;
    if (const UIRoot* r = root.getComponent<UIRoot>())
        for (const auto& [key, value] : r->states()) out += key + ": " + readableText(value) + "\n";
    textNode(root, 0, out);
    return out;
}

// The "states" key is present whenever the root has a UIRoot, even with no slots set, and absent
// otherwise.
ordered_json dumpJson(const GameObject& root) {
    ordered_json doc = ordered_json::object();
    if (const UIRoot* r = root.getComponent<UIRoot>()) {
        ordered_json states = ordered_json::object();
        for (const auto& [key, value] : r->states()) states[key] = value;
        doc["states"] = std::move(states);
    }
    // An inactive root gives a null tree, so the "tree" key is there in either case.
    doc["tree"] =
        root.activeInHierarchy() && !root.isBeingDestroyed() ? jsonNode(root) : ordered_json(nullptr);
    return doc;
}

std::string dumpJsonText(const GameObject& root) {
    return dumpJson(root).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace engine::ui
