#pragma once
// Object and Ref<T>: the checked way one scene object points at another. Every GameObject and
// Component carries a shared liveness flag; a Ref reads null from the moment its object is
// marked for destruction, so it can never dangle.
#include <cassert>
#include <memory>
#include <string>

namespace nuxa {

struct Liveness {
    bool alive = true;
};

class Object {
public:
    Object() : life(std::make_shared<Liveness>()) {}
    virtual ~Object() { life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life->alive; }
    const std::shared_ptr<Liveness>& Life() const { return life; }

private:
    friend class SceneManager;
    void MarkDead() { life->alive = false; }

    std::shared_ptr<Liveness> life;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), life(object ? object->Life() : nullptr) {}
    Ref(T& object) : ptr(&object), life(object.Life()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), life(other.Get() ? other.Get()->Life() : nullptr) {}

    T* Get() const { return life && life->alive ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its object was destroyed: test it (if (ref)) before use");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        ptr = nullptr;
        life.reset();
    }

private:
    T* ptr = nullptr;
    std::shared_ptr<Liveness> life;
};

}  // namespace nuxa
