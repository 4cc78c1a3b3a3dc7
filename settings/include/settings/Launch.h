#pragma once

#include "attributes/AtrFileCheck.h"
#include "gesnpx/platform/string/CString.h"

// Opens the settings dialog on the attributes file at path and returns once the user closed
// it. First a file of this driver is made there, with the default settings, when nothing is
// there or the file there reads and is another driver's (or empty); a file that is there but
// does not read may still be the user's and is left as it is. A file that another program
// keeps locked, by the launch's look or by the dialog's read, is said to be in use, and then
// no dialog opens and nothing is written.
void LaunchSettingsDialog(const CString& path, AtrIdentity thisDriver);
