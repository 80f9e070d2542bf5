#include "tool/common.h"

namespace lumo::tool {

int cmdSearch(QStringList) { throw NotYet{}; }
int cmdSection(QStringList) { throw NotYet{}; }
int cmdPrintPage(QStringList) { throw NotYet{}; }
int cmdConfigCovered(QStringList) { throw NotYet{}; }

} // namespace lumo::tool
