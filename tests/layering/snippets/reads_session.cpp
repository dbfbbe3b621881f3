// What every room may do: read the session's tables.
#include "UnitSession.h"

int Probe(const UnitSession& session) {
    return session.table().channelAtPanel(0).status + session.unit().unitStatus +
           session.tables().groupingMode;
}
