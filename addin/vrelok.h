#pragma once
// Vrelok's own module state, beside what its parts share (session.h).
#include "session.h"

namespace vrelok {

// Set by the first online report; never reset in the module's life.
extern bool onlineWorkDone;

}  // namespace vrelok
