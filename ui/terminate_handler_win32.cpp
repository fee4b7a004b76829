#include <cstdio>
#include <cstdlib>
#include <exception>

// Takes the place of the C++ runtime's default terminate handler in the Windows program.
// That one names an uncaught exception's type through a demangler of some 46 KB, which a
// static GUI program without a console carries for nothing; this one keeps the message.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  if (std::current_exception()) {
    try {
      throw;
    } catch (const std::exception& error) {
      std::fputs("terminate called after throwing an exception: ", stderr);
      std::fputs(error.what(), stderr);
      std::fputc('\n', stderr);
    } catch (...) {
      std::fputs("terminate called after throwing an exception\n", stderr);
    }
  }
  std::abort();
}
}  // namespace __gnu_cxx
