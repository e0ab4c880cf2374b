#pragma once
// The one way JSON text from outside (replies, downloaded, shipped and saved files) becomes a tree.
// Nesting is capped while the tree is built, so no later copy, dump or walk of a document, all of
// which recurse, can run out of stack however the text was made. Building costs what the text's
// size costs, also for trees that keep their members in written order.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects a document may have.
inline constexpr std::size_t MaxJsonDepth = 128;

namespace jsondetail {

// Objects that keep members in written order are a plain list: finding a member searches it all.
template <class Object> struct KeepsWrittenOrder : std::false_type {};
template <class K, class T, class L, class A>
struct KeepsWrittenOrder<nlohmann::ordered_map<K, T, L, A>> : std::true_type {};

// Builds the tree with an explicit stack of open containers and stops at the first container that
// would go past MaxJsonDepth. A member named twice keeps its first place and its last value, as
// the object's own insertion does.
template <class J> class BoundedJsonBuilder final : public nlohmann::json_sax<J> {
public:
    using typename nlohmann::json_sax<J>::number_integer_t;
    using typename nlohmann::json_sax<J>::number_unsigned_t;
    using typename nlohmann::json_sax<J>::number_float_t;
    using typename nlohmann::json_sax<J>::string_t;
    using typename nlohmann::json_sax<J>::binary_t;

    explicit BoundedJsonBuilder(J& root) : root_(root) {}

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t&) override { return add(value); }
    bool string(string_t& value) override { return add(std::move(value)); }
    bool binary(binary_t& value) override { return add(J::binary(std::move(value))); }
    bool start_object(std::size_t) override { return open(J::object()); }
    bool key(string_t& name) override {
        if constexpr (KeepsWrittenOrder<Object>::value)
            member_ = &orderedMember(std::move(name));
        else
            member_ = &(*open_.back())[std::move(name)];
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(J::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const typename J::exception& e) override {
        error_ = e.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    using Object = typename J::object_t;
    // Past this many members an open object gets an index of its names; below, a search is cheaper.
    static constexpr std::size_t IndexFrom = 16;
    using NameIndex = std::unordered_map<string_t, std::size_t>;

    // Appends to the member list without the list's own search, which would make building cost
    // the square of the member count.
    J& orderedMember(string_t&& name) {
        auto& members = static_cast<typename Object::Container&>(open_.back()->template get_ref<Object&>());
        std::unique_ptr<NameIndex>& index = indexes_.back();
        if (index) {
            const auto [at, added] = index->try_emplace(name, members.size());
            if (!added) return members[at->second].second;
        } else {
            for (auto& member : members)
                if (member.first == name) return member.second;
            if (members.size() + 1 >= IndexFrom) {
                index = std::make_unique<NameIndex>();
                index->reserve(2 * IndexFrom);
                for (std::size_t i = 0; i < members.size(); ++i) index->emplace(members[i].first, i);
                index->emplace(name, members.size());
            }
        }
        members.emplace_back(std::move(name), J());
        return members.back().second;
    }

    J* place(J&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        J& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *member_ = std::move(value);
        return member_;
    }
    template <class V> bool add(V&& value) {
        place(J(std::forward<V>(value)));
        return true;
    }
    // A container's address holds while it is open: its parent gets no other child meanwhile.
    bool open(J&& container) {
        if (open_.size() >= MaxJsonDepth) {
            error_ = "the document is nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
            return false;
        }
        open_.push_back(place(std::move(container)));
        if constexpr (KeepsWrittenOrder<Object>::value) indexes_.emplace_back();
        return true;
    }
    bool close() {
        open_.pop_back();
        if constexpr (KeepsWrittenOrder<Object>::value) indexes_.pop_back();
        return true;
    }

    J& root_;
    std::vector<J*> open_;
    // One per open container (arrays' stay empty), for ordered objects only.
    std::vector<std::unique_ptr<NameIndex>> indexes_;
    J* member_ = nullptr;
    std::string error_;
};

} // namespace jsondetail

// The whole text as one JSON value. Text that is not JSON, or is nested deeper than MaxJsonDepth,
// gives a discarded value (is_discarded()) and, when asked, the reason.
template <class J = nlohmann::json> J parseJson(std::string_view text, std::string* error = nullptr) {
    J result;
    jsondetail::BoundedJsonBuilder<J> builder(result);
    if (J::sax_parse(text.data(), text.data() + text.size(), &builder)) return result;
    if (error) *error = builder.error();
    return J(J::value_t::discarded);
}

} // namespace engine
