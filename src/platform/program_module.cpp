#include "platform/program_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace taviro {

namespace {

// The folder of the running program, from the kernel rather than argv[0], which a
// caller chooses.
std::string ProgramFolder() {
  std::array<char, 4096> path{};
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string program(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

bool Exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

void* ModuleEntry(const std::string& name, const char* symbol, std::string& error) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    error = "le module " + name + " manque : le dossier du programme est introuvable";
    return nullptr;
  }
  const std::vector<std::string> candidates = {folder + "/" + name,
                                               folder + "/../lib/taviro/" + name};
  for (const std::string& path : candidates) {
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
