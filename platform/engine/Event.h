#pragma once
// Multicast event: handlers are called in the order they were added.
// Adding or removing handlers while the event is being invoked is safe:
// a handler removed during the call is not called afterwards, and a handler
// added during the call first runs on the next Invoke.

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int;

  Token Add(Handler handler) {
    Token token = ++lastToken_;
    slots_.push_back({token, std::move(handler), false});
    return token;
  }

  void Remove(Token token) {
    for (Slot& s : slots_)
      if (s.token == token) s.removed = true;
    if (invoking_ == 0) Compact();
  }

  void Clear() {
    for (Slot& s : slots_) s.removed = true;
    if (invoking_ == 0) Compact();
  }

  void Invoke(Args... args) {
    ++invoking_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
      if (slots_[i].removed) continue;
      Handler h = slots_[i].handler;  // copy: the vector may grow during the call
      h(args...);
    }
    if (--invoking_ == 0) Compact();
  }

  // Number of live handlers.
  int Count() const {
    int n = 0;
    for (const Slot& s : slots_) n += s.removed ? 0 : 1;
    return n;
  }

 private:
  struct Slot {
    Token token;
    Handler handler;
    bool removed;
  };

  void Compact() {
    std::erase_if(slots_, [](const Slot& s) { return s.removed; });
  }

  std::vector<Slot> slots_;
  Token lastToken_ = 0;
  int invoking_ = 0;
};

}  // namespace engine
