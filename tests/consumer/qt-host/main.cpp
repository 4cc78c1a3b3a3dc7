// A GUI host of an integrator's own: it shows the settings dialog of the installed module in a
// Qt window, on the file named on its command line, and lets the user press Esc.
#include <gesnpx/exports.h>
#include <gesnpx/host.h>
#include <gesnpx/platform/qt/QtBackend.h>
#include <gesnpx/platform/qt/QtPresenters.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class ResultPrinter : public gesnpx::WindowObserver {
 public:
  void StateReported(const gesnpx::DialogState&) override {}
  void FocusMoved(gesnpx::UINT) override {}
  void DialogClosed(long result) override { std::printf("dialog closed with %ld\n", result); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host FILE\n");
    return 2;
  }
  QApplication application(argc, argv);
  gesnpx::QtMessagePresenter messages;
  const gesnpx::ScopedMessagePresenter messagePresenter(messages);
  gesnpx::QtBackend backend;
  const gesnpx::ScopedWindowBackend installed(backend);
  // The user presses Esc once the dialog is up: the first turn of its modal loop.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(dialog, &escape);
    }
  });
  ResultPrinter printer;
  const gesnpx::ScopedWindowObserver observer(printer);

  gesnpx::ModuleLoad load = gesnpx::LoadModule(GESNPX_MODULE_PATH);
  if (!load.module) {
    std::fprintf(stderr, "cannot load %s: %s\n", GESNPX_MODULE_PATH, load.error.c_str());
    return 1;
  }
  gesnpx::PlcDetailsRecord details{};
  load.module->Entry<gesnpx::PlcDetailsFunction>("PlcDetails")(&details);
  std::printf("%s\n", details.displayName.GetString());
  const bool launched =
      load.module->Entry<gesnpx::LaunchFunction>("LaunchObject")(gesnpx::CString(argv[1]));
  std::printf("launch %s\n", launched ? "true" : "false");
  return 0;
}
