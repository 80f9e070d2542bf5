#include "tool/common.h"

namespace lumo::tool {

int cmdRender(QStringList) { throw NotYet{}; }

} // namespace lumo::tool
