#include "platform/vcl/application.h"
#include "ui/MainForm.h"

int main(int argc, char* argv[]) {
  vcl::TApplication Application(argc, argv);
  Application.Initialize();
  Application.CreateForm<TfmMain>();
  return Application.Run();
}
