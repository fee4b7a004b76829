#include "platform/vcl/application.h"
#include "platform/vcl/command_line_text.h"
#include "ui/MainForm.h"
#include "ui/command_line.h"

int main(int argc, char* argv[]) {
  // Answered before the application object exists, so that no display is needed.
  if (const auto answer = CommandLineAnswer(argc, argv))
    return vcl::ShowCommandLineText("Vessiro MUX Wizard", *answer) ? 0 : 1;
  vcl::TApplication Application(argc, argv);
  Application.Initialize();
  Application.CreateForm<TfmMain>();
  return Application.Run();
}
