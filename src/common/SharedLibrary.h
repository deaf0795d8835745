#pragma once

#include <QString>

namespace zarvo {

// A C library opened with dlopen when first needed rather than with the program, so that it
// does not delay the window's start. It stays loaded for the rest of the run: its functions
// may be called until the program ends.
class SharedLibrary {
public:
    // Opens the library of that file name (its soname); failure() says why when it cannot.
    explicit SharedLibrary(const char* soname);

    // Points `function` at the library's function `name`: nullptr when the library is not
    // open or has no such function, which failure() then names (the first one missing).
    template <typename Function>
    void resolve(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(symbol(name));
    }

    bool ok() const { return m_failure.isEmpty(); }
    // "无法加载 <soname>: <reason>" or "<soname> 缺少函数 <name>"; empty while all is well.
    QString failure() const { return m_failure; }

private:
    void* symbol(const char* name);

    const char* m_soname;
    void* m_handle = nullptr;
    QString m_failure;
};

}  // namespace zarvo
