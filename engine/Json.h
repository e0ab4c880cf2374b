#pragma once
// The one way JSON text from outside (replies, downloaded, shipped and saved files) becomes a tree.
// Nesting is capped while the tree is built, so no later copy, dump or walk of a document, all of
// which recurse, can run out of stack however the text was made.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects a document may have.
inline constexpr std::size_t MaxJsonDepth = 128;

namespace jsondetail {

// Builds the tree with an explicit stack of open containers and stops at the first container that
// would go past MaxJsonDepth.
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
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    J& root_;
    std::vector<J*> open_;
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
