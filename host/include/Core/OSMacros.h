#pragma once
// Which system the add-in is built for, and how its entry points and the host
// library's symbols are marked.
#if defined(_WINDOWS) || defined(_WIN64)
#define XI_WIN
#elif defined(__APPLE__) && defined(__MACH__)
#define XI_OSX
#elif defined(__linux__)
#define XI_LINUX
#else
#error "The host's add-in interface knows Windows, macOS and Linux only."
#endif

#if defined(XI_WIN)
#define XI_EXPORT __declspec(dllexport)
#define XI_IMPORT __declspec(dllimport)
#else
#define XI_EXPORT __attribute__((visibility("default")))
#define XI_IMPORT __attribute__((visibility("default")))
#endif
