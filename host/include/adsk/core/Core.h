#pragma once
// The host's add-in interface, as far as the add-ins use it.
#include "Application.h"
#include "Base.h"
#include "Commands.h"
#include "EventHandler.h"
#include "Events.h"
#include "Palettes.h"
#include "Preferences.h"
#include "Ptr.h"
#include "Toolbars.h"
#include "UserInterface.h"
