// A shared library that is opened the first time the program needs it rather than when the
// program starts: a program linked to a library, and to all the libraries that one needs, pays
// for loading them at every start even when the user never reaches the feature. Each function of
// such a library is declared, in the one source that uses it, as a CLazyFunction of the same
// name; calls are written as before and reach the library's own function. The caller asks Open()
// before its first call and reports Error() when the library is missing or falls short: Open()
// looks every declared function up at once, so that a library of the expected name that lacks
// one fails there, named with the function, rather than in the middle of the feature.
#pragma once

#include "platform/LibraryFunction.h"
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

class CLazyLibrary;

// One function of a lazily opened library, known to the library from the program's start.
class CLazySymbolBase {
protected:
    CLazySymbolBase(CLazyLibrary& library, const char* name);

    // The function, after a successful Open of its library. Calling one without it is a fault of
    // the program, not of the library.
    void* Function() const {
        void* function = m_function.load(std::memory_order_acquire);
        if (!function) {
            std::fprintf(stderr, "no function %s: its library was not opened\n", m_name);
            std::abort();
        }
        return function;
    }

private:
    friend class CLazyLibrary;
    const char* m_name;
    CLazySymbolBase* m_next;
    mutable std::atomic<void*> m_function{nullptr};
};

class CLazyLibrary {
public:
    // SONAME is the name the linker would record ("libcurl.so.4").
    explicit constexpr CLazyLibrary(const char* soname) : m_soname(soname) {}
    CLazyLibrary(const CLazyLibrary&) = delete;
    CLazyLibrary& operator=(const CLazyLibrary&) = delete;

    // Loads the library once and looks up every function declared of it; false, with Error()
    // saying why, when it cannot be loaded or lacks one of them.
    bool Open() {
        std::call_once(m_once, [this] {
            void* handle = OpenSharedLibrary(m_soname);
            if (!handle) {
                const char* why = dlerror();
                m_error = std::string("the library ") + m_soname + " could not be loaded" + (why ? std::string(": ") + why : "");
                return;
            }
            for (CLazySymbolBase* symbol = m_symbols; symbol; symbol = symbol->m_next) {
                void* function = FindLibraryFunction(handle, symbol->m_name);
                if (!function) {
                    // Not the library the program was built against: none of it is used.
                    m_error = std::string("the library ") + m_soname +
                              " could not be used: it has no function " + symbol->m_name;
                    for (CLazySymbolBase* done = m_symbols; done != symbol; done = done->m_next)
                        done->m_function.store(nullptr, std::memory_order_release);
                    dlclose(handle);
                    return;
                }
                symbol->m_function.store(function, std::memory_order_release);
            }
            m_handle.store(handle);
        });
        return m_handle.load() != nullptr;
    }

    const std::string& Error() const { return m_error; }

private:
    friend class CLazySymbolBase;
    const char* m_soname;
    std::once_flag m_once;
    std::atomic<void*> m_handle{nullptr};
    std::string m_error;
    // The declared functions, linked as their declarations run at the program's start.
    CLazySymbolBase* m_symbols = nullptr;
};

inline CLazySymbolBase::CLazySymbolBase(CLazyLibrary& library, const char* name)
    : m_name(name), m_next(library.m_symbols) {
    library.m_symbols = this;
}

// A function of a lazily opened library, of pointer type POINTER.
template <typename Pointer> class CLazySymbol : public CLazySymbolBase {
public:
    CLazySymbol(CLazyLibrary& library, const char* name) : CLazySymbolBase(library, name) {}

protected:
    Pointer Resolve() const { return reinterpret_cast<Pointer>(Function()); }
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
