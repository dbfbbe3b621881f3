// A room above the actions switching a shown LED by writing the channel record.
// expect: read-only object|returns a const value|const-qualified
#include "UnitSession.h"

void Probe(UnitSession& session) {
    session.table().channelAtPanel(0).status = 0;
}
