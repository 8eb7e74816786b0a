#pragma once
// Everything the host library exports; add-ins import it.
#if defined(_WIN32)
#if defined(XI_CORE_BUILD)
#define XI_CORE_API __declspec(dllexport)
#else
#define XI_CORE_API __declspec(dllimport)
#endif
#else
#define XI_CORE_API __attribute__((visibility("default")))
#endif
