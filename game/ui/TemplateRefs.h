/*
 * Lets a component kind declare members that a template gives as path strings and that end up as
 * handles to objects or their components. The work has two steps: the handler passed to
 * kind.custom reads the paths from JSON and returns a function, which later resolves them in the
 * copy it is given and writes the member. Both the single and the list forms resolve through
 * lookUp, and componentAt adds the check for the component. A failed lookup yields null and
 * doesn't stop the rest of the copy from being set up.
 */
#pragma once
// Template values that name other objects of the same copy by path, for the interface's kinds: a
// path to nothing, or to an object without the widget asked for, is logged and leaves the member
// empty.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace ui::refs {

inline engine::GameObject* lookUp(const engine::TemplateCopy& copy, const std::string& path,
                                  const std::string& key) {
    engine::GameObject* object = copy.find(path);
    if (!object)
        engine::Log::warning("Interface: " + key + " names \"" + path + "\", which is not in the tree");
    return object;
}

template <class W>
W* componentAt(const engine::TemplateCopy& copy, const std::string& path, const std::string& key) {
    // lookUp has already logged a missing object, so the null return below stays silent and each
    // bad path gives one warning.
    engine::GameObject* object = lookUp(copy, path, key);
    if (!object) return nullptr;
    W* component = object->getComponent<W>();
    if (!component)
        engine::Log::warning("Interface: " + key + " names \"" + path + "\", which lacks the widget");
    return component;
}

template <class C>
void objectRef(engine::ComponentKindBuilder<C>& kind, const std::string& key,
               engine::Handle<engine::GameObject> C::*member) {
    // Both lambdas capture by value because they outlive this call: key is a reference to the
    // caller's string, and path is local to the handler.
    kind.custom(key, [member, key](const engine::TemplateJson& j) {
        std::string path;
        engine::readTemplateValue(j, path);
        return std::function<void(C&, const engine::TemplateCopy&)>(
            [member, key, path](C& c, const engine::TemplateCopy& copy) {
                c.*member = lookUp(copy, path, key);
            });
    });
}

template <class C, class W>
void componentRef(engine::ComponentKindBuilder<C>& kind, const std::string& key,
                  engine::Handle<W> C::*member) {
    kind.custom(key, [member, key](const engine::TemplateJson& j) {
        std::string path;
        engine::readTemplateValue(j, path);
        return std::function<void(C&, const engine::TemplateCopy&)>(
            [member, key, path](C& c, const engine::TemplateCopy& copy) {
                c.*member = componentAt<W>(copy, path, key);
            });
    });
}

template <class C, class W>
void componentRefList(engine::ComponentKindBuilder<C>& kind, const std::string& key,
                      std::vector<engine::Handle<W>> C::*member) {
    kind.custom(key, [member, key](const engine::TemplateJson& j) {
        std::vector<std::string> paths;
        engine::readTemplateValue(j, paths);
        return std::function<void(C&, const engine::TemplateCopy&)>(
            [member, key, paths](C& c, const engine::TemplateCopy& copy) {
                auto& list = c.*member;
                // Replaces whatever the list held, so the member ends up with just the template's
                // entries.
                list.clear();
                // A failed path still adds an empty handle, which keeps positions in step with the
                // template: three paths with a bad second one give three entries, the middle one
                // empty. Users of the list must check each handle.
                for (const std::string& path : paths) list.emplace_back(componentAt<W>(copy, path, key));
            });
    });
}

template <class C>
void objectRefList(engine::ComponentKindBuilder<C>& kind, const std::string& key,
                   std::vector<engine::Handle<engine::GameObject>> C::*member) {
    kind.custom(key, [member, key](const engine::TemplateJson& j) {
        std::vector<std::string> paths;
        engine::readTemplateValue(j, paths);
        return std::function<void(C&, const engine::TemplateCopy&)>(
            [member, key, paths](C& c, const engine::TemplateCopy& copy) {
                // Filled like componentRefList, with an empty handle in the place of a path that
                // isn't found.
                auto& list = c.*member;
                list.clear();
                for (const std::string& path : paths) list.emplace_back(lookUp(copy, path, key));
            });
    });
}

} // namespace ui::refs
