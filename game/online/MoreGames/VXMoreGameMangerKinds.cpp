// The component kinds of the manager's template: the manager, its two screens, their pages and dots,
// and the engine's own interface components they are built from.
#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "online/MoreGames/DemoUI.h"
#include "online/MoreGames/InfinitScritp.h"
#include "online/MoreGames/MoreGameScreen.h"
#include "online/MoreGames/MoreGameUIItem.h"
#include "online/MoreGames/ScrollController.h"
#include "online/MoreGames/VXMoreGameManger.h"
#include "ui/InterfaceLayout.h"
#include "ui/TemplateRefs.h"

namespace VXMoreGames {

namespace {

using engine::TemplateCopy;
using engine::TemplateJson;

// Accepts exactly two JSON numbers, such as [10, 2.5]; any other shape throws instead of falling
// back to a default.
engine::Vector2 ReadVector2(const TemplateJson& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw engine::TemplateError("expected two numbers [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Registers a vector field in two steps: the outer function reads and checks the JSON, the inner
// one applies the finished vector to a component. The inner one captures set and v by value,
// because both outlive this call.
template <class C>
void Vector2Setter(engine::ComponentKindBuilder<C>& kind, const std::string& key,
                   std::function<void(C&, engine::Vector2)> set) {
    kind.custom(key, [set](const TemplateJson& j) {
        const engine::Vector2 v = ReadVector2(j);
        return std::function<void(C&, const TemplateCopy&)>(
            [set, v](C& c, const TemplateCopy&) { set(c, v); });
    });
}

// Registers a field that holds a whole template inside the template. The text is turned into a
// Template once, and each component the inner function is applied to shares that one const object
// through the pointer. The kinds named inside the nested text must be defined before it is read.
template <class C>
void NestedTemplate(engine::ComponentKindBuilder<C>& kind, const std::string& key,
                    std::shared_ptr<const engine::Template> C::*member) {
    kind.custom(key, [member](const TemplateJson& j) {
        auto nested = std::make_shared<const engine::Template>(engine::Template::fromJson(j));
        return std::function<void(C&, const TemplateCopy&)>(
            [member, nested](C& c, const TemplateCopy&) { c.*member = nested; });
    });
}

// Shared by ScrollController and SnapController, so both take the same five keys. C has to offer
// members with exactly these names and fitting types, otherwise the instantiation does not
// compile.
template <class C> void CarouselFields(engine::ComponentKindBuilder<C>& kind) {
    ui::refs::componentRef<C, engine::ui::RectTransform>(kind, "m_panel", &C::m_panel);
    ui::refs::componentRef<C, engine::ui::RectTransform>(kind, "m_viewPort", &C::m_viewPort);
    ui::refs::componentRef<C, engine::ui::ScrollRect>(kind, "m_scrollrect", &C::m_scrollrect);
    kind.field("m_OffSetX", &C::m_OffSetX).field("m_lerp", &C::m_lerp);
}

// Registers the engine components under the names the template text uses. These strings and the
// field keys are the file format: changing one means changing the templates with it, while a C++
// member can be renamed freely.
void DefineEngineParts(engine::ComponentKinds& kinds) {
    using namespace engine::ui;
    auto rect = kinds.define<RectTransform>("RectTransform");
    // The component type is spelled out because a lambda does not let the compiler deduce C
    // through std::function.
    Vector2Setter<RectTransform>(rect, "anchoredPosition",
                                 [](RectTransform& r, engine::Vector2 v) { r.setAnchoredPosition(v); });
    // Position, size and pivot go through setters instead of plain fields, so whatever
    // RectTransform does in them also happens for values from a template.
    Vector2Setter<RectTransform>(rect, "sizeDelta",
                                 [](RectTransform& r, engine::Vector2 v) { r.setSizeDelta(v); });
    Vector2Setter<RectTransform>(rect, "pivot", [](RectTransform& r, engine::Vector2 v) { r.setPivot(v); });
    kinds.define<HorizontalLayout>("HorizontalLayout")
        .field("spacing", &HorizontalLayout::spacing)
        .field("paddingLeft", &HorizontalLayout::paddingLeft);
    kinds.define<LayoutElement>("LayoutElement").field("minWidth", &LayoutElement::minWidth);
    auto scroll = kinds.define<ScrollRect>("ScrollRect");
    // References to other components go through componentRef, as they name a part of the template
    // and not a plain value.
    ui::refs::componentRef<ScrollRect, RectTransform>(scroll, "content", &ScrollRect::content);
    ui::refs::componentRef<ScrollRect, RectTransform>(scroll, "viewport", &ScrollRect::viewport);
    scroll.field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate);
    auto raw = kinds.define<RawImage>("RawImage");
    // RawImage takes whole numbers, so fractions are cut toward zero: [99.9, 50] becomes 99 by 50.
    Vector2Setter<RawImage>(raw, "size", [](RawImage& r, engine::Vector2 v) {
        r.setSize(static_cast<int>(v.x), static_cast<int>(v.y));
    });
    auto toggle = kinds.define<Toggle>("Toggle");
    // Declared against Widget, the type of the member, so the template may name any component
    // derived from it.
    ui::refs::componentRef<Toggle, Widget>(toggle, "graphic", &Toggle::graphic);
    ui::refs::componentRef<Toggle, Widget>(toggle, "targetGraphic", &Toggle::targetGraphic);
}

} // namespace

// The work sits in the initialiser of a function-local static, which C++ runs once even when
// threads race to it. If it throws, the static stays uninitialised and the next call starts over
// from the top.
void VXMoreGameManger::DefineKinds() {
    // Each definition would otherwise retire the last one and keep it for good.
    static const bool defined = [] {
        // The labels, sprites and buttons are the interface's own kinds.
        InterfaceLayout::DefineKinds();
        engine::ComponentKinds& kinds = engine::ComponentKinds::instance();
        DefineEngineParts(kinds);

        auto manager = kinds.define<VXMoreGameManger>("VXMoreGameManger");
        // The two screen templates are nested in the manager's own text; MakeScreen later picks
        // one of them by orientation.
        NestedTemplate<VXMoreGameManger>(manager, "m_objMoreGamesVPrefab",
                                         &VXMoreGameManger::m_objMoreGamesVPrefab);
        NestedTemplate<VXMoreGameManger>(manager, "m_objMoreGamesHPrefab",
                                         &VXMoreGameManger::m_objMoreGamesHPrefab);

        // These kinds occur inside the nested screen templates. They may be defined after the
        // manager because ReadTemplate parses only once this whole function has returned.
        auto screen = kinds.define<MoreGameScreen>("MoreGameScreen");
        using S = MoreGameScreen;
        // objectRef points at a whole object, whereas the componentRef lines below point at one
        // component of a given type.
        screen.objectRef("m_MoreGameCanvas", &S::m_MoreGameCanvas)
            .objectRef("m_ScrollViewParent", &S::m_ScrollViewParent)
            .objectRef("m_dotTrasform", &S::m_dotTrasform);
        ui::refs::componentRef<S, engine::ui::Button>(screen, "m_btnClose", &S::m_btnClose);
        ui::refs::componentRef<S, engine::ui::Button>(screen, "m_btnLeft", &S::m_btnLeft);
        ui::refs::componentRef<S, engine::ui::Button>(screen, "m_btnRight", &S::m_btnRight);
        ui::refs::componentRef<S, engine::ui::RectTransform>(screen, "m_viewPort", &S::m_viewPort);
        ui::refs::componentRef<S, SnapController>(screen, "m_snapCont", &S::m_snapCont);
        ui::refs::componentRef<S, ScrollController>(screen, "m_ScrollController", &S::m_ScrollController);
        ui::refs::componentRef<S, engine::ui::Sprite>(screen, "m_AdImage", &S::m_AdImage);
        // Held as templates, not as objects, so the screen can make as many copies as it needs.
        NestedTemplate<S>(screen, "m_objMoreGaMePrefab", &S::m_objMoreGaMePrefab);
        NestedTemplate<S>(screen, "m_ToggleObj", &S::m_ToggleObj);

        // The keys keep the leading underscore of the members; the template has to spell them the
        // same way.
        auto item = kinds.define<MoreGameUIItem>("MoreGameUIItem");
        ui::refs::componentRef<MoreGameUIItem, engine::ui::RawImage>(item, "_image", &MoreGameUIItem::_image);
        ui::refs::componentRef<MoreGameUIItem, engine::ui::Button>(item, "_openURLBtn",
                                                                   &MoreGameUIItem::_openURLBtn);
        ui::refs::componentRef<MoreGameUIItem, engine::ui::Button>(item, "_downloadBtn",
                                                                   &MoreGameUIItem::_downloadBtn);

        auto scroll = kinds.define<ScrollController>("ScrollController");
        CarouselFields(scroll);
        auto snap = kinds.define<SnapController>("SnapController");
        CarouselFields(snap);
        // Added to the shared carousel keys for this kind only; ScrollController does not register
        // them.
        snap.field("DiffX", &SnapController::DiffX).field("m_findMin", &SnapController::m_findMin);

        auto loop = kinds.define<InfinitScritp>("InfinitScritp");
        ui::refs::componentRef<InfinitScritp, engine::ui::ScrollRect>(loop, "SRect", &InfinitScritp::SRect);
        ui::refs::componentRef<InfinitScritp, engine::ui::RectTransform>(loop, "m_container",
                                                                         &InfinitScritp::m_container);
        loop.field("_objSize", &InfinitScritp::_objSize);

        // Registered with the rest, so a template that carries this component can be read as well.
        auto demo = kinds.define<DemoUI>("DemoUI");
        ui::refs::componentRef<DemoUI, engine::ui::Button>(demo, "m_btnMoreGames", &DemoUI::m_btnMoreGames);
        ui::refs::componentRef<DemoUI, engine::ui::RawImage>(demo, "m_btnImage", &DemoUI::m_btnImage);
        // The value itself is unused; a static needs something to be initialised with.
        return true;
    }();
    (void)defined;
}

} // namespace VXMoreGames
