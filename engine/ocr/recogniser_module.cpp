// The recogniser's module is loaded by its full path in the program's own folder, never looked up
// along the library search path, so nothing in the environment or the working folder chooses
// the code that runs. Loaded once and never unloaded: the recogniser's libraries keep state for
// the whole process.
#include "engine/ocr/recogniser_module.h"

#include <dlfcn.h>

#include "engine/ocr/stoppable_recogniser.h"
#include "foundation/paths.h"

NewOcrRecogniserFunction LoadOcrModule(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "the program's folder is unknown";
    return nullptr;
  }
  const std::string path = folder + (folder.back() == '/' ? "" : "/") + kOcrModuleFile;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : path;
    return nullptr;
  }
  auto make = reinterpret_cast<NewOcrRecogniserFunction>(dlsym(handle, kNewOcrRecogniserSymbol));
  if (make == nullptr) {
    error = path + " has no recogniser";
    dlclose(handle);
  }
  return make;
}

namespace {

struct LoadedModule {
  NewOcrRecogniserFunction make = nullptr;
  std::string error;  // why `make` is null
};

}  // namespace

std::unique_ptr<OcrRecogniser> NewOcrRecogniser(std::string& error) {
  static const LoadedModule module = [] {
    LoadedModule loaded;
    loaded.make = LoadOcrModule(ProgramFolder(), loaded.error);
    return loaded;
  }();
  if (module.make == nullptr) {
    error = module.error;
    return nullptr;
  }
  std::unique_ptr<OcrRecogniser> recogniser(module.make());
  if (!recogniser) error = "the recogniser could not be made";
  return recogniser;
}

std::unique_ptr<OcrRecogniser> NewStoppableOcrRecogniser(std::string& error) {
  std::unique_ptr<OcrRecogniser> first = NewOcrRecogniser(error);
  if (!first) return nullptr;
  return std::make_unique<StoppableRecogniser>(std::move(first), [] {
    std::string unused;  // the module loaded for the first one
    return NewOcrRecogniser(unused);
  });
}
