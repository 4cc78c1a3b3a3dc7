#pragma once

#include "gesnpx/platform/string/CString.h"

// Module-wide texts. Each starts out empty and is built when the module attaches, in a fixed
// order; they are released in the reverse order when it detaches.
extern CString mfgName;
extern CString modelName;
extern CString protocolName;
extern CString revisionSuffix;
extern CString shortName;
extern CString helpFileName;
extern CString versionLabel;
// Plc_Name, the fifth, is exported (gesnpx/exports.h).

void BuildStaticTexts();
void ReleaseStaticTexts() noexcept;
