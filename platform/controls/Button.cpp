/*
 * Defines the push button's destructor out of line, with nothing to release itself.
 */
#include "gesnpx/platform/controls/Button.h"

CButton::~CButton() = default;
