#pragma once

#include "UnitSession.h"

// The session's writable tables, for the actions alone: this folder is on the actions' own
// include path and no one else's, so the screens, scripts and dialogs change the unit only by
// calling an action. The library itself stays inside the session.
class UnitSessionAccess {
public:
    static UnitTable& table(UnitSession& session) { return session.table_; }
    static UnitSlot& unit(UnitSession& session) { return session.table_.unit(); }
    static GroupingAndTrigger& tables(UnitSession& session) { return session.tables_; }
};
