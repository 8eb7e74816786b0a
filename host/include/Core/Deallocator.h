#pragma once
// Memory the host hands out (texts, arrays) goes back to the host to be freed.
#include <cstddef>

#include "OSMacros.h"

#ifdef XINTERFACE_EXPORTS
#define XI_DEALLOCATOR_API XI_EXPORT
#else
#define XI_DEALLOCATOR_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Base;

XI_DEALLOCATOR_API void DeallocateArrayInternal(char* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(char** p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(int* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(short* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(double* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(bool* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(float* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(size_t* p);
XI_DEALLOCATOR_API void DeallocateArrayInternal(Base** p);

template <class T>
inline void DeallocateArray(T* p) {
  DeallocateArrayInternal(p);
}
// An array of texts; its elements are given back one by one before it.
inline void DeallocateArray(char** p) { DeallocateArrayInternal(p); }
// An array of host objects, whatever interface the caller saw them through.
template <class T>
inline void DeallocateArray(T** p) {
  DeallocateArrayInternal(reinterpret_cast<Base**>(p));
}

}  // namespace core
}  // namespace adsk

#undef XI_DEALLOCATOR_API
