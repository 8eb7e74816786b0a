#pragma once
// Memory the host hands out (texts) goes back to the host to be freed.
#include <cstddef>

#include "OSMacros.h"

#ifdef XINTERFACE_EXPORTS
#define XI_DEALLOCATOR_API XI_EXPORT
#else
#define XI_DEALLOCATOR_API XI_IMPORT
#endif

namespace adsk {
namespace core {

XI_DEALLOCATOR_API void DeallocateArrayInternal(char* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(char** p);

template <class T>
inline void DeallocateArray(T* p) {
  DeallocateArrayInternal(p);
}

}  // namespace core
}  // namespace adsk

#undef XI_DEALLOCATOR_API
