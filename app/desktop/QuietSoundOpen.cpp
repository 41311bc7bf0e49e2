#include "app/desktop/QuietSoundOpen.hpp"

#include <dlfcn.h>

namespace oneline {

namespace {
void IgnoreError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

QuietSoundOpen::QuietSoundOpen() {
  // Kept loaded until the destructor, so SDL's own load finds the same library and its handler.
  library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!library_) return;
  setHandler_ = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(library_, "snd_lib_error_set_handler"));
  if (setHandler_) setHandler_(IgnoreError);
}

QuietSoundOpen::~QuietSoundOpen() {
  if (setHandler_) setHandler_(nullptr);  // the library's own printing again, for errors while playing
  if (library_) dlclose(library_);
}

}  // namespace oneline
