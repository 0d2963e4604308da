/*
 * Holds one process-wide string, made on first use, so start-up order does not matter.
 */
#include "platform/HeldTextName.h"

namespace {

std::string& Name() {
    static std::string name = "the project's text";
    return name;
}

} // namespace

const std::string& HeldTextName() { return Name(); }

void SetHeldTextName(const std::string& name) { Name() = name; }
