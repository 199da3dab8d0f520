#pragma once
// Whether this build can start threads of its own. The page built without them has none, and
// there std::async(std::launch::async) neither throws nor runs: its future waits forever. Work
// that would go to a thread runs on the calling one instead.
namespace nq {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace nq
