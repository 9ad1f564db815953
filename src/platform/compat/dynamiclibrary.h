#pragma once

#include <QString>

namespace compat {

// A shared library opened by its soname when the program first needs one of its functions (so that a run
// that never does maps none of it), never closed, and its functions looked up by name. What could not be
// found (the library, or a function of it) is told by failure(), empty when all was found.
class DynamicLibrary {
public:
    explicit DynamicLibrary(const char* soname);

    template <typename Function> void resolve(Function& slot, const char* name) {
        slot = reinterpret_cast<Function>(symbol(name));
    }
    QString failure() const { return m_failure; }

private:
    void* symbol(const char* name);

    const char* m_soname;
    void* m_handle = nullptr;
    QString m_failure;
};

} // namespace compat
