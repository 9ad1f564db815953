#include "startup/placeholder.h"

#include "platform/forms/msgbox.h"

namespace placeholder {

void notAvailableYet(const QString& what) {
    forms::msgBox(what + QStringLiteral(" is not available yet."), forms::Buttons::Ok, forms::Icon::Information);
}

} // namespace placeholder
