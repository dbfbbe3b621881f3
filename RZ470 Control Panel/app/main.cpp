#include "CRZ470ControlPanelApp.h"

#include <QtGlobal>

int main(int argc, char** argv) {
#if defined(Q_OS_WIN)
    // The panel draws its texts itself; Qt's FreeType engine draws them pixel for pixel as on
    // Linux, where the system's engine would shape them differently. A platform given in the
    // environment still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
    CRZ470ControlPanelApp app(argc, argv);
    return app.InitInstance();
}
