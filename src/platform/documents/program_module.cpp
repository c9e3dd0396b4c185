#include "platform/documents/program_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/documents/program_folder.hpp"

namespace taviro {

namespace {

bool Exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

void* ModuleEntry(const std::string& name, const char* symbol, std::string& error) {
  const std::vector<std::string> folders = ModuleFolders();
  if (folders.empty()) {
    error = "le module " + name + " manque : le dossier du programme est introuvable";
    return nullptr;
  }
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name;
    if (!Exists(path)) continue;
    // Never unloaded: the libraries it brings keep caches and threads' data for the run.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
      const char* reason = ::dlerror();
      error = "le module " + path + " ne se charge pas" +
              (reason != nullptr ? std::string(" (") + reason + ")" : std::string());
      return nullptr;
    }
    void* entry = ::dlsym(module, symbol);
    if (entry == nullptr) {
      error = "le module " + path + " n'a pas le point d'entrée " + symbol;
      return nullptr;
    }
    return entry;
  }
  error = "le module " + name + " manque à côté du programme";
  return nullptr;
}

}  // namespace taviro

// Under LeakSanitizer, which calls this when the program links it: fontconfig, which
// cairo asks for the font, keeps its configuration and the patterns of the faces cairo
// caches for the whole run, through pointers the sanitizer does not follow. The amount is
// the same for one document or a thousand. It lives here, in the program, because the
// PDF writer runs in a module, which cannot give the sanitizer its suppressions.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// And the count of those suppressed leaks is not printed at the end: standard error holds
// the program's own lines only (the summary of a run without the screen).
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
