// Saving a whole file so that a crash or a full disk never leaves a truncated file under
// its real name: the bytes go to a temporary file beside it, which then replaces it.
#pragma once

#include <string>
#include <string_view>

namespace vrk {

// Writes the bytes to a temporary file in the destination's folder, flushes it and renames
// it over the destination. An existing destination keeps its permission bits. Returns 0 on
// success, otherwise the errno of the failing step (the destination is then untouched and
// the temporary file removed).
int WriteFileAtomic(const std::string& path, std::string_view bytes);

} // namespace vrk
