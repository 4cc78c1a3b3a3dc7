#include "gesnpx/platform/controls/Static.h"

CStatic::~CStatic() = default;
