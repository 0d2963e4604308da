// The place where the program puts a service that lower layers ask for at run time (the prompt,
// the clipboard, the open project...). Installing returns what was there before, so that whoever
// installs for a while can put it back; CServiceScope does that for the length of a scope.
#pragma once

#include <utility>

// One installed value: a pointer to an interface (null when none is installed) or a plain
// value such as a set of defaults.
template <class T>
class CServiceSlot {
public:
    const T& Get() const { return m_installed; }
    // Puts SERVICE in and returns the one it replaces.
    T Install(T service) { return std::exchange(m_installed, std::move(service)); }

private:
    T m_installed{};
};

namespace service_slot_detail {

template <class Install>
struct InstallSignature;

template <class Result, class Argument>
struct InstallSignature<Result (*)(Argument)> {
    using Installed = Argument;
    using Previous = Result;
};

} // namespace service_slot_detail

// Installs a service through SERVICE::Install for the lifetime of the scope and puts the
// previous one back at its end. Works with every class whose static Install takes the new
// service and returns the one it replaces.
template <class Service>
class CServiceScope {
    using Signature = service_slot_detail::InstallSignature<decltype(&Service::Install)>;

public:
    explicit CServiceScope(typename Signature::Installed service) : m_previous(Service::Install(service)) {}
    ~CServiceScope() { Service::Install(m_previous); }
    CServiceScope(const CServiceScope&) = delete;
    CServiceScope& operator=(const CServiceScope&) = delete;

private:
    typename Signature::Previous m_previous;
};
