#pragma once
// Base of everything in the scene graph that can be destroyed while others still look at it.
// Every live Object has an id {index, generation} in the process-wide liveness table; Ref<T> reads
// empty as soon as its target is destroyed, so nothing ever follows a dangling pointer.
#include <cstdint>
#include <type_traits>

#include "engine/core/Liveness.h"

namespace engine {

using ObjectId = LiveId;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // Looks an id up: the object, or null once it was destroyed.
    static Object* Find(ObjectId id) { return static_cast<Object*>(Liveness::Find(id)); }
    static bool IsAlive(ObjectId id) { return Liveness::IsAlive(id); }
    // Live ids in the table (tests use it to prove nothing of a level survives it).
    static std::size_t LiveCount() { return Liveness::LiveCount(); }

private:
    ObjectId id_;
};

// Weak reference to T, owned by some Object (T itself when T derives from Object). Reads as null
// once the owner is destroyed. Copying is cheap; keep one as long as you like.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U,
              std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>, int> = 0>
    Ref(U* target) : ptr_(target), id_(target ? target->Id() : ObjectId{}) {}
    // For interfaces that are not Objects themselves: `owner` is the object whose life ends theirs.
    Ref(T* target, const Object& owner) : ptr_(target), id_(target ? owner.Id() : ObjectId{}) {}
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& other) : ptr_(other.GetUnchecked()), id_(other.OwnerId()) {}

    T* Get() const { return (ptr_ && Object::IsAlive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    ObjectId OwnerId() const { return id_; }
    T* GetUnchecked() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
