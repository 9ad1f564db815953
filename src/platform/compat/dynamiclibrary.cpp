#include "platform/compat/dynamiclibrary.h"

#include <dlfcn.h>

namespace compat {

DynamicLibrary::DynamicLibrary(const char* soname) : m_soname(soname) {
    // The copy already mapped when another library of the program loaded it (a database driver plugin).
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_failure = QString::fromLocal8Bit(dlerror());
}

void* DynamicLibrary::symbol(const char* name) {
    if (!m_handle)
        return nullptr;
    void* found = dlsym(m_handle, name);
    if (!found && m_failure.isEmpty())
        m_failure = QStringLiteral("%1 has no %2.").arg(QString::fromLatin1(m_soname), QString::fromLatin1(name));
    return found;
}

} // namespace compat
