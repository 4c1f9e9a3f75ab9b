#pragma once
// The one error type of the storage module: a store, record or document that cannot be
// opened, read or written. The message always names the file or the key involved.
#include <stdexcept>
#include <string>

namespace engine {

class StorageError : public std::runtime_error {
  public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
