#pragma once
#include <stdexcept>
#include <string>
#include <utility>

#include "CoreExport.h"

namespace adsk {
namespace core {

// Raised when an add-in uses a reference that holds no host object.
class NullReferenceError : public std::logic_error {
 public:
  explicit NullReferenceError(const std::string& type)
      : std::logic_error("use of an empty host reference (" + type + ")") {}
};

// Frees a text that the host allocated and handed out.
extern "C" XI_CORE_API void DeallocateArrayInternal(char* text);

namespace detail {
inline std::string takeText(char* text) {
  if (!text) return std::string();
  std::string copy(text);
  DeallocateArrayInternal(text);
  return copy;
}
}  // namespace detail

// A counted reference to a host object: one count while it holds the object,
// one more for every copy. Using an empty reference throws NullReferenceError.
template <typename T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  // Takes over a count the host already added (objects handed out by the host).
  Ptr(T* object, bool addRef) : p_(object) {
    if (p_ && addRef) p_->addReference();
  }
  Ptr(const Ptr& o) : p_(o.p_) {
    if (p_) p_->addReference();
  }
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  // Typed look-up: holds the object only when it is a U of the wanted kind.
  template <typename U>
  Ptr(const Ptr<U>& o) : p_(o.get() ? dynamic_cast<T*>(o.get()) : nullptr) {
    if (p_) p_->addReference();
  }
  ~Ptr() { reset(); }
  Ptr& operator=(Ptr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->releaseReference();
  }
  T* get() const { return p_; }
  T* operator->() const {
    if (!p_) throw NullReferenceError(T::classType());
    return p_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return p_ != nullptr; }
  bool isValid() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

template <typename T, typename U>
bool operator==(const Ptr<T>& a, const Ptr<U>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <typename T>
bool operator==(const Ptr<T>& a, std::nullptr_t) {
  return !a;
}
template <typename T>
bool operator!=(const Ptr<T>& a, std::nullptr_t) {
  return static_cast<bool>(a);
}

}  // namespace core
}  // namespace adsk
