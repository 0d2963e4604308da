// A shared library that is opened the first time the program needs it rather than when the
// program starts: a program linked to a library, and to all the libraries that one needs, pays
// for loading them at every start even when the user never reaches the feature. Each function of
// such a library is declared, in the one source that uses it, as a CLazyFunction of the same
// name; calls are written as before and reach the library's own function. The caller asks Open()
// before its first call and reports Error() when the library is missing.
#pragma once

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

class CLazyLibrary {
public:
    // SONAME is the name the linker would record ("libcurl.so.4").
    explicit constexpr CLazyLibrary(const char* soname) : m_soname(soname) {}
    CLazyLibrary(const CLazyLibrary&) = delete;
    CLazyLibrary& operator=(const CLazyLibrary&) = delete;

    // Loads the library once; false, with Error() saying why, when it cannot be loaded.
    bool Open() {
        std::call_once(m_once, [this] {
            void* handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                m_error = std::string("the library ") + m_soname + " could not be loaded" + (why ? std::string(": ") + why : "");
            }
            m_handle.store(handle);
        });
        return m_handle.load() != nullptr;
    }

    const std::string& Error() const { return m_error; }

    // The library's function NAME, after a successful Open. A library of this name without one of
    // the functions it is known to export is not the library the program was built against.
    void* Symbol(const char* name) {
        void* symbol = m_handle.load() ? dlsym(m_handle.load(), name) : nullptr;
        if (!symbol) {
            std::fprintf(stderr, "%s: no function %s (was the library opened?)\n", m_soname, name);
            std::abort();
        }
        return symbol;
    }

private:
    const char* m_soname;
    std::once_flag m_once;
    std::atomic<void*> m_handle{nullptr};
    std::string m_error;
};

// A function of a lazily opened library, of pointer type POINTER, looked up at its first call.
template <typename Pointer> class CLazySymbol {
public:
    constexpr CLazySymbol(CLazyLibrary& library, const char* name) : m_library(library), m_name(name) {}

protected:
    Pointer Resolve() const {
        Pointer function = m_function.load(std::memory_order_acquire);
        if (!function) {
            function = reinterpret_cast<Pointer>(m_library.Symbol(m_name));
            m_function.store(function, std::memory_order_release);
        }
        return function;
    }

private:
    CLazyLibrary& m_library;
    const char* m_name;
    mutable std::atomic<Pointer> m_function{nullptr};
};

template <typename Signature> class CLazyFunction;

// A lazy function called as the library's own function is.
template <typename Result, typename... Args>
class CLazyFunction<Result(Args...)> : public CLazySymbol<Result (*)(Args...)> {
public:
    using CLazySymbol<Result (*)(Args...)>::CLazySymbol;

    Result operator()(Args... args) const { return this->Resolve()(args...); }
};

// The same for a function with a variable argument list (curl_easy_setopt).
template <typename Result, typename... Args>
class CLazyFunction<Result(Args..., ...)> : public CLazySymbol<Result (*)(Args..., ...)> {
public:
    using CLazySymbol<Result (*)(Args..., ...)>::CLazySymbol;

    template <typename... More> Result operator()(Args... args, More... more) const {
        return this->Resolve()(args..., more...);
    }
};

// Declares the library's function NAME, of the type its header gives it, as a lazy function of
// LIBRARY with the same name, hiding the header's declaration in the enclosing namespace.
#define VRK_LAZY_FUNCTION(LIBRARY, NAME) const CLazyFunction<decltype(::NAME)> NAME{LIBRARY, #NAME}
