/*
 * Loads a whole file into a string in steps that each end with their own error text: look at the
 * path's status, open it, then read up to the limit.
 */
#include "platform/textFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

std::string sizeText(std::uintmax_t bytes) {
  // Whole mebibytes read better: 2097152 gives "2 MiB", while 1500000 stays "1500000 bytes".
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> readTextFile(const std::string& path, const std::string& what,
                                        std::uintmax_t maxBytes, std::string& error) {
  namespace fs = std::filesystem;
  const std::string named = (what.empty() ? "" : what + " ") + "'" + path + "'";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Also false when the status could not be determined, and then ec holds the reason; ENOENT's
  // text serves when ec is clear.
  if (!fs::exists(status)) {
    error = "cannot read " + named + ": " + (ec ? ec.message() : std::strerror(ENOENT));
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = named + " is not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + named + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Read one byte past the limit: the size may change between the check and the read.
  std::string text(size_t(maxBytes) + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer ends the read early, so gcount() gives the real length.
  text.resize(size_t(in.gcount()));
  if (text.size() > maxBytes) {
    error = named + " is larger than " + sizeText(maxBytes);
    return std::nullopt;
  }
  return text;
}

}  // namespace engine
