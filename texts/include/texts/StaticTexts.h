#pragma once

#include "gesnpx/platform/string/CString.h"

// Module-wide texts. Each starts out empty; the module frame builds them when the module
// attaches, in a fixed order, and releases them in the reverse order when it detaches.
extern CString mfgName;
extern CString modelName;
extern CString protocolName;
extern CString revisionSuffix;
extern CString shortName;
extern CString helpFileName;
extern CString versionLabel;
// Plc_Name, the fifth, is exported (gesnpx/exports.h).
