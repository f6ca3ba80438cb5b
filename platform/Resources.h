// Named data compiled into the program (the built-in language text and other resources).
#pragma once

#include <string>

namespace platform {

// Copies the built-in resource of that name into data. False (data untouched) when the program holds
// no such resource; EInOutError when it exists but cannot be read.
bool ReadBuiltInResource(const std::string& name, std::string& data);

}  // namespace platform
