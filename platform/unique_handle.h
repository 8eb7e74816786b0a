#pragma once
// Owns one handle; Traits says how to close it and what "none" looks like.
#include <utility>

namespace platform {

template <typename Traits>
class Unique {
 public:
  using Handle = typename Traits::Handle;
  Unique() = default;
  explicit Unique(Handle h) : h_(h) {}
  ~Unique() { reset(); }
  Unique(Unique&& o) noexcept : h_(std::exchange(o.h_, Traits::none())) {}
  Unique& operator=(Unique&& o) noexcept {
    reset(std::exchange(o.h_, Traits::none()));
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Handle get() const { return h_; }
  explicit operator bool() const { return h_ != Traits::none(); }
  // Gives up ownership without closing.
  Handle release() { return std::exchange(h_, Traits::none()); }
  void reset(Handle h = Traits::none()) {
    if (*this) Traits::close(h_);
    h_ = h;
  }

 private:
  Handle h_ = Traits::none();
};

}  // namespace platform
