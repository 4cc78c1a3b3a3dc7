#pragma once

#include "gesnpx/platform/base/Types.h"

// The numbers of the settings dialog's controls that are no field; the fields' numbers are in
// their table (gesnpx/settings_fields.h).
inline constexpr UINT IDC_CANCEL_BUTTON = 7013;
inline constexpr UINT IDC_OK_BUTTON = 7014;
inline constexpr UINT IDC_EDITOR_VERSION_LABEL = 7029;
inline constexpr UINT IDC_VERSION_FIELD = 7030;
inline constexpr UINT IDC_HELP_BUTTON = 3;
