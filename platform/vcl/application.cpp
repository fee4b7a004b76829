#include "platform/vcl/application.h"

namespace vcl {

// Set and cleared by the backend's TApplication constructor and destructor.
TApplication* Application = nullptr;

}  // namespace vcl
