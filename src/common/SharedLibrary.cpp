#include "common/SharedLibrary.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace zarvo {

SharedLibrary::SharedLibrary(const char* soname) : m_soname(soname) {
    // Never closed: what it hands out must stay valid to the end of the run.
    m_handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (m_handle == nullptr)
        m_failure = QCoreApplication::translate("SharedLibrary", "无法加载 %1: %2")
                        .arg(QString::fromLatin1(soname), QString::fromLocal8Bit(dlerror()));
}

void* SharedLibrary::symbol(const char* name) {
    if (m_handle == nullptr) return nullptr;
    void* found = dlsym(m_handle, name);
    if (found == nullptr && m_failure.isEmpty())
        m_failure = QCoreApplication::translate("SharedLibrary", "%1 缺少函数 %2")
                        .arg(QString::fromLatin1(m_soname), QString::fromLatin1(name));
    return found;
}

}  // namespace zarvo
