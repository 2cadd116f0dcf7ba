// Undo by guard: a state that must be restored on every way out of a scope (an update lock, a
// flag, a half-made entry) is restored by a guard's destructor rather than by a catch that
// undoes and rethrows.
//
//   grid.BeginUpdate();
//   TScopeExit end_update([&] { grid.EndUpdate(); });  // on return and on an exception
//   TScopeFail drop([&] { items.pop_back(); });         // only when an exception leaves
//
// Guards run in the reverse order of their construction, as destructors do. While an exception
// leaves the scope, an action that throws in turn is swallowed: the first error is the one the
// caller sees (a second exception in flight would end the program). On a normal exit an
// action's exception reaches the caller.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace halvenk {

namespace detail {

template <class F, bool AOnlyOnFailure>
class TScopeGuard {
 public:
  explicit TScopeGuard(F AAction) noexcept(std::is_nothrow_move_constructible_v<F>)
      : FAction(std::move(AAction)), FUncaught(std::uncaught_exceptions()) {}
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;

  ~TScopeGuard() noexcept(false) {
    const bool failing = std::uncaught_exceptions() > FUncaught;
    if (AOnlyOnFailure && !failing) return;
    if (!failing) {
      FAction();
      return;
    }
    try {
      FAction();
    } catch (...) {  // the exception already on its way is the one reported
    }
  }

 private:
  F FAction;
  int FUncaught;
};

}  // namespace detail

// Runs its action whenever the scope ends.
template <class F>
class TScopeExit : public detail::TScopeGuard<F, false> {
 public:
  using detail::TScopeGuard<F, false>::TScopeGuard;
};

// Runs its action only when the scope ends by an exception.
template <class F>
class TScopeFail : public detail::TScopeGuard<F, true> {
 public:
  using detail::TScopeGuard<F, true>::TScopeGuard;
};

template <class F>
TScopeExit(F) -> TScopeExit<F>;
template <class F>
TScopeFail(F) -> TScopeFail<F>;

}  // namespace halvenk
