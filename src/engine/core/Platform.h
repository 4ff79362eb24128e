#pragma once
// Facts of the build's platform that the engine's code paths depend on.

namespace Platform {

// The web edition runs on the page's one thread (no pthreads build): work that the
// desktop hands to a thread runs on the main thread there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace Platform
