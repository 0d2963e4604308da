// The place where the program puts a service that lower layers ask for at run time (the prompt,
// the clipboard, the open project...). Installing returns what was there before, so that whoever
// installs for a while can put it back; CServiceScope does that for the length of a scope.
//
// Every slot carries a name and is listed while it exists, so that a program's set-up can be
// checked for slots it leaves empty, and so that a set-up can put back every service it changed
// (CServiceSnapshot).
#pragma once

#include <any>
#include <type_traits>
#include <utility>
#include <vector>

class CServiceSlotBase {
public:
    CServiceSlotBase(const CServiceSlotBase&) = delete;
    CServiceSlotBase& operator=(const CServiceSlotBase&) = delete;

    // The name under which programs list the slot, e.g. "folder picker".
    const char* Name() const { return m_name; }
    // Whether a service is installed: a pointer or function that is set, or a value that was
    // installed at least once.
    virtual bool IsFilled() const = 0;

protected:
    explicit CServiceSlotBase(const char* name);
    ~CServiceSlotBase();

private:
    friend class CServiceSnapshot;
    virtual std::any Save() const = 0;
    virtual void Restore(const std::any& saved) = 0;

    const char* m_name;
};

// One installed value: a pointer to an interface (null when none is installed), a function, or
// a plain value such as a set of defaults. A slot of static storage is listed from the start of
// the program; a slot kept in a function's static is listed once the function has run, so such
// a file names it at namespace scope too (see VRK_LIST_SERVICE_SLOT).
template <class T>
class CServiceSlot : public CServiceSlotBase {
public:
    explicit CServiceSlot(const char* name) : CServiceSlotBase(name) {}

    const T& Get() const { return m_installed; }
    // Puts SERVICE in and returns the one it replaces.
    T Install(T service) {
        m_installedOnce = true;
        return std::exchange(m_installed, std::move(service));
    }

    bool IsFilled() const override {
        if constexpr (std::is_constructible_v<bool, const T&>)
            return static_cast<bool>(m_installed);
        else
            return m_installedOnce;
    }

private:
    struct Saved {
        T value;
        bool installedOnce;
    };
    std::any Save() const override { return Saved{m_installed, m_installedOnce}; }
    void Restore(const std::any& saved) override {
        const Saved& state = std::any_cast<const Saved&>(saved);
        m_installed = state.value;
        m_installedOnce = state.installedOnce;
    }

    T m_installed{};
    bool m_installedOnce = false;
};

// Every slot that exists now, ordered by name.
std::vector<const CServiceSlotBase*> ListServiceSlots();

// Takes what every slot holds and puts it back at its end: a program's set-up, undone.
class CServiceSnapshot {
public:
    CServiceSnapshot();
    ~CServiceSnapshot();
    CServiceSnapshot(const CServiceSnapshot&) = delete;
    CServiceSnapshot& operator=(const CServiceSnapshot&) = delete;

private:
    std::vector<std::pair<CServiceSlotBase*, std::any>> m_saved;
};

// Makes the slot that ACCESSOR (a function returning the slot kept in its static) returns exist
// from the start of the program, so that it is listed before anyone asks it.
#define VRK_LIST_SERVICE_SLOT(ACCESSOR) \
    [[maybe_unused]] const CServiceSlotBase& g_listed_##ACCESSOR = ACCESSOR()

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
