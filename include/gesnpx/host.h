#pragma once

#include "gesnpx/platform/base/HostMacrosAside.h"

// What a host needs of the platform to load the driver and let the user work with it: the
// loader, the text type, the message and help presenters it installs, and the window backend
// the settings dialog runs on (the headless one here, with the builders of its user actions;
// a GUI host installs its toolkit's).
// [ui-thread] marks what a host calls on its user-interface thread only, one call at a time;
// the parts it installs are called back on that thread. Installs may come before any load.

#include "gesnpx/platform/headless/HeadlessBackend.h"
#include "gesnpx/platform/help/Help.h"
#include "gesnpx/platform/loader/ModuleLoader.h"
#include "gesnpx/platform/messages/MessageBox.h"
#include "gesnpx/platform/string/CString.h"
#include "gesnpx/platform/window/UserActions.h"
#include "gesnpx/platform/window/UserScript.h"
#include "gesnpx/platform/window/WindowBackend.h"
#include "gesnpx/platform/window/WindowObserver.h"

#include "gesnpx/platform/base/HostMacrosBack.h"
