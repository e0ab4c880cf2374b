#pragma once
// Objects and components derive from Object; a Handle<T> is the weak reference that outlives a frame.
#include <memory>

namespace engine {

class Object;

namespace detail {
struct Life {
    Object* object;
};
} // namespace detail

class Object {
public:
    Object() : life_(std::make_shared<detail::Life>(detail::Life{this})) {}
    virtual ~Object() { life_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity for maps and logs; never reused while the object lives.
    const void* instanceId() const { return life_.get(); }

private:
    template <class T> friend class Handle;
    std::shared_ptr<detail::Life> life_;
};

// Weak reference: reads as null once the object or component is destroyed (at the end of the frame
// in which destroy() was asked for).
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object) {
        if (object) life_ = static_cast<const Object*>(object)->life_;
    }
    Handle(T& object) : Handle(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

} // namespace engine
