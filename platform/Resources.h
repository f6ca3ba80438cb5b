// Named data compiled into the program (the built-in language text and other resources).
#pragma once

#include <string>

class TBitmap;

namespace platform {

// Copies the built-in resource of that name into data. False (data untouched) when the program holds
// no such resource; EInOutError when it exists but cannot be read.
bool ReadBuiltInResource(const std::string& name, std::string& data);

// Reads a built-in picture (PNG, or a bitmap file image) of at most 4096 x 4096 pixels into the
// bitmap, opaque. False (the bitmap untouched) when the program holds no such resource or it is not
// such a picture.
bool LoadBuiltInPicture(const std::string& name, TBitmap& bitmap);

}  // namespace platform
