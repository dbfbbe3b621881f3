#pragma once

#include <QLoggingCategory>

// The application shell's messages: start, the requests to end, the store at exit.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
