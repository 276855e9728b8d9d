#pragma once
// C++20 coroutines in both toolchains: libstdc++ has <coroutine>; the libc++
// of Debian's em++ only has the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace marbleth::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace marbleth::coro
#else
#include <experimental/coroutine>
namespace marbleth::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace marbleth::coro
#endif
