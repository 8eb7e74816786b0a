#pragma once
// Counted references to host objects.
#include <cstddef>
#include <exception>

#include "Deallocator.h"

namespace adsk {
namespace core {

// The root of every host object. Counting is explicit; Ptr hides it.
class ReferenceCounted {
 public:
  virtual void addref() = 0;
  virtual void release() = 0;
  virtual int refcount() const = 0;

 protected:
  virtual ~ReferenceCounted() {}
};

// Counts through ReferenceCounted, the first and only root of every host class,
// so that Ptr<T> works while T is only declared.
template <class T>
struct IncompleteType {
  static void addref(T* p) { reinterpret_cast<ReferenceCounted*>(p)->addref(); }
  static void release(T* p) { reinterpret_cast<ReferenceCounted*>(p)->release(); }
};

// Counts through T's own members.
template <class T>
struct CompleteType {
  static void addref(T* p) { p->addref(); }
  static void release(T* p) { p->release(); }
};

template <class T, class PT = IncompleteType<T> >
class Ptr {
 public:
  typedef T element_type;

  Ptr() : ptr_(nullptr) {}
  Ptr(const Ptr& other) : ptr_(other.ptr_) {
    if (ptr_) PT::addref(ptr_);
  }
  // attach: take over a reference the caller already holds (what the host
  // hands out); otherwise add one.
  Ptr(const T* p, bool attach = true) : ptr_(const_cast<T*>(p)) {
    if (ptr_ && !attach) PT::addref(ptr_);
  }
  // Asks the object for interface T; empty when it is not a T.
  template <class V, class VP>
  Ptr(const Ptr<V, VP>& other) : ptr_(other ? other.get()->template query<T>() : nullptr) {
    if (ptr_) PT::addref(ptr_);
  }
  ~Ptr() {
    if (ptr_) PT::release(ptr_);
  }

  void operator=(const Ptr& other) { reset(other.ptr_); }
  void operator=(const T* p) { reset(p, true); }
  template <class V, class VP>
  void operator=(const Ptr<V, VP>& other) {
    Ptr cast(other);
    reset(cast.ptr_);
  }

  // attach: take over a reference the caller holds; otherwise add one.
  void reset(const T* p, bool attach = false) {
    T* next = const_cast<T*>(p);
    if (next == ptr_) return;
    if (next && !attach) PT::addref(next);
    T* old = ptr_;
    ptr_ = next;
    if (old) PT::release(old);
  }

  T* operator->() const {
    if (!ptr_) throw std::exception();
    return ptr_;
  }
  operator bool() const { return ptr_ != nullptr; }

  T* get() const { return ptr_; }
  // The object with a reference the caller must release.
  T* getCopy() const {
    if (ptr_) PT::addref(ptr_);
    return ptr_;
  }
  // Empties the Ptr without releasing its reference.
  T* detach() {
    T* p = ptr_;
    ptr_ = nullptr;
    return p;
  }

 private:
  T* ptr_;
};

template <class T, class PT, class U, class PU>
bool operator==(const Ptr<T, PT>& a, const Ptr<U, PU>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class T, class PT, class U, class PU>
bool operator!=(const Ptr<T, PT>& a, const Ptr<U, PU>& b) {
  return !(a == b);
}
template <class T, class PT, class U, class PU>
bool operator<(const Ptr<T, PT>& a, const Ptr<U, PU>& b) {
  return static_cast<const void*>(a.get()) < static_cast<const void*>(b.get());
}
template <class T, class PT>
bool operator==(const Ptr<T, PT>& a, std::nullptr_t) {
  return a.get() == nullptr;
}
template <class T, class PT>
bool operator==(std::nullptr_t, const Ptr<T, PT>& a) {
  return a.get() == nullptr;
}
template <class T, class PT>
bool operator!=(const Ptr<T, PT>& a, std::nullptr_t) {
  return a.get() != nullptr;
}
template <class T, class PT>
bool operator!=(std::nullptr_t, const Ptr<T, PT>& a) {
  return a.get() != nullptr;
}

}  // namespace core
}  // namespace adsk
