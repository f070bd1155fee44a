#pragma once
// The coroutine library types the engine uses, as `coro::`. The browser build's C++ library
// still has them only in <experimental/coroutine>; the compiler works with either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace nuxa::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace nuxa::coro
#else
#include <experimental/coroutine>
namespace nuxa::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace nuxa::coro
#endif
