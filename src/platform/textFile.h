#pragma once
// Reading a file the user names: only a regular file, and only up to a size, so a device, a
// folder or a huge file gives a clear reason instead of a hang or an exhausted memory.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The whole file, or nothing with `error` saying why: "cannot read WHAT 'PATH': reason",
// "WHAT 'PATH' is not a regular file", "... is larger than N MiB". `what` may be empty.
std::optional<std::string> readTextFile(const std::string& path, const std::string& what,
                                        std::uintmax_t maxBytes, std::string& error);

}  // namespace engine
