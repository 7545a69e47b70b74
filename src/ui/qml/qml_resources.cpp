/*
 * Registers the zarn_qml resources once; Q_INIT_RESOURCE has to be used outside any namespace.
 */
#include "ui/qml/qml_resources.h"

#include <QtCore/QtGlobal>

static void initZarnQmlResource() { Q_INIT_RESOURCE(zarn_qml); }

namespace zarn {

void initQmlResources()
{
    static const bool once = (initZarnQmlResource(), true);
    Q_UNUSED(once);
}

} // namespace zarn
