#include "tool/common.h"

namespace lumo::tool {

int cmdKey(QStringList) { throw NotYet{}; }
int cmdNomination(QStringList) { throw NotYet{}; }
int cmdNominate(QStringList) { throw NotYet{}; }

} // namespace lumo::tool
