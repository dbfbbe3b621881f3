// A room above the session reaching for the bound library to call it directly.
// expect: no member named [^ ]*api
#include "DeviceApi.h"
#include "UnitSession.h"

void Probe(UnitSession& session) {
    session.api().TurnONLEDs(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
}
