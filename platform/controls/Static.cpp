#include "gesnpx/platform/controls/Static.h"

namespace gesnpx {
inline namespace v1 {

CStatic::~CStatic() = default;

}  // namespace v1
}  // namespace gesnpx
