#include "tool/common.h"

namespace lumo::tool {

int cmdWriteWork(QStringList) { throw NotYet{}; }
int cmdGenerate(QStringList) { throw NotYet{}; }

} // namespace lumo::tool
