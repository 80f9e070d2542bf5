#include "tool/common.h"

namespace lumo::tool {

int cmdList(QStringList) { throw NotYet{}; }
int cmdImport(QStringList) { throw NotYet{}; }

} // namespace lumo::tool
