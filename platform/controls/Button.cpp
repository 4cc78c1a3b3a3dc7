#include "platform/controls/Button.h"

CButton::~CButton() = default;
