// A room above the actions changing the grouping without the grouping action.
// expect: read-only object|returns a const value|const-qualified
#include "UnitSession.h"

void Probe(UnitSession& session) {
    session.tables().groupingMode = 1;
}
