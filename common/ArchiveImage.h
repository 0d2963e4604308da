// A picture that the program keeps in a zip archive of its own: the item is listed by its name,
// extracted into memory and read as an image of whatever format its content is, nothing
// written to disk.
#pragma once

#include "common/ISImageEx.h"

#include <cstdint>
#include <string>

// The largest item read as a picture: the program's own pictures are a few kilobytes, so an
// archive that gives an item more is damaged or hostile.
constexpr uint64_t kMaxArchiveImageBytes = uint64_t(64) << 20;

// Empty on success; otherwise the message to show, which names the archive or the item and
// the step that failed. The password (null for none) opens an enciphered item.
std::string LoadArchiveImage(const std::string& archive, const std::string& item, const char* password,
                             CISImageEx& image);
