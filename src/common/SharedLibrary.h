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

// A library's function table: a struct with one ZARVO_FUNCTION_POINTER for each name of the
// library's X-macro list, filled by loadFunctions with ZARVO_RESOLVE_FUNCTION for each name.
#define ZARVO_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define ZARVO_RESOLVE_FUNCTION(name) library.resolve(functions.name, #name);

template <typename Functions>
struct LoadedFunctions {
    Functions functions;
    QString failure;  // empty when the library and every function were found
};

// Opens `soname` and fills a Functions table with resolveAll(library, functions), whose body
// is the library's list expanded with ZARVO_RESOLVE_FUNCTION. The library stays loaded.
template <typename Functions, typename ResolveAll>
LoadedFunctions<Functions> loadFunctions(const char* soname, ResolveAll resolveAll) {
    LoadedFunctions<Functions> loaded;
    SharedLibrary library(soname);
    resolveAll(library, loaded.functions);
    loaded.failure = library.failure();
    return loaded;
}

}  // namespace zarvo
