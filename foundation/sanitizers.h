#pragma once
// BREVIK_ADDRESS_SANITIZER is 1 in a build with the address sanitizer: gcc says so by a macro,
// clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define BREVIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BREVIK_ADDRESS_SANITIZER 1
#endif
#endif

// BREVIK_THREAD_SANITIZER is 1 in a build with the thread sanitizer, told the same two ways.
#if defined(__SANITIZE_THREAD__)
#define BREVIK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BREVIK_THREAD_SANITIZER 1
#endif
#endif
