// Checks the invariants of path expansion on arbitrary input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/expand_path.h"

namespace {

void Require(bool condition) {
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks where the base folder ends, so both inputs vary.
  if (size == 0)
    return 0;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = data[0] % (input.size() + 1);
  const std::string base = "/" + std::string(input.substr(0, split));
  const std::string_view path = input.substr(split);

  const auto expanded = mux::ExpandPath(path, base);
  if (!expanded)
    return 0;
  const std::string& result = *expanded;
  Require(!result.empty() && result.front() == '/');
  Require(result.size() <= 259);
  Require(result.find("//") == std::string::npos);
  Require(result.find("/./") == std::string::npos && result.find("/../") == std::string::npos);
  Require(!result.ends_with("/.") && !result.ends_with("/.."));
  Require(mux::ExpandPath(result, base) == expanded);
  Require(mux::ExpandPath(result, "/") == expanded);
  return 0;
}
