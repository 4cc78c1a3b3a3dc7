#pragma once

#include <array>

#include "platform/base/Types.h"

// The numbers of the settings dialog's controls.
inline constexpr UINT IDC_BAUD_LIST = 7000;
inline constexpr UINT IDC_STOP_BITS_LIST = 7001;
inline constexpr UINT IDC_PARITY_LIST = 7002;
inline constexpr UINT IDC_TIMEOUT_EDIT = 7003;
inline constexpr UINT IDC_POLL_EDIT = 7004;
inline constexpr UINT IDC_DEFAULT_ID_EDIT = 7005;
inline constexpr UINT IDC_CANCEL_BUTTON = 7013;
inline constexpr UINT IDC_OK_BUTTON = 7014;
inline constexpr UINT IDC_EDITOR_VERSION_LABEL = 7029;
inline constexpr UINT IDC_VERSION_FIELD = 7030;
inline constexpr UINT IDC_HELP_BUTTON = 3;

// The ID boxes 1 to 16, by the labels beside them; the numbers do not follow that order.
inline constexpr std::array<UINT, 16> kIdBoxControls{
    7006, 7007, 7008, 7015, 7009, 7010, 7011, 7012, 7016, 7017, 7018, 7023, 7019, 7020, 7021, 7022,
};
