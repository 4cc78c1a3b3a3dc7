#include "platform/controls/Static.h"

CStatic::~CStatic() = default;
