/*
 * Shows the program's messages and help requests as Qt boxes. Both presenters end in ShowBox,
 * which parents the box to the active modal widget, if there is one, and blocks until it is
 * closed. The application object must exist before either is called, and only the message path
 * checks which thread it is on.
 */
#include "gesnpx/platform/qt/QtPresenters.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <array>
#include <cstdio>

#include "DialogMessageBox.h"
#include "Latin1.h"
#include "QtDialogWindow.h"

namespace gesnpx {
inline namespace v1 {

namespace {

// Compared as a whole field: 0x31 masks to 0x30, MB_ICONEXCLAMATION, while an icon value not in
// kIcons gets no icon.
constexpr UINT kIconMask = 0xF0;

struct IconOfStyle {
  UINT style;
  QMessageBox::Icon icon;
};

constexpr std::array<IconOfStyle, 2> kIcons{{
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
}};

QMessageBox::Icon IconOf(UINT style) {
  for (const IconOfStyle& entry : kIcons) {
    if (entry.style == (style & kIconMask)) {
      return entry.icon;
    }
  }
  return QMessageBox::NoIcon;
}

void ShowBox(QMessageBox::Icon icon, const QString& text) {
  QWidget* dialog = QApplication::activeModalWidget();
  // Null both without a modal widget and for one of another class; the box then has no subject.
  const auto* window = dynamic_cast<const QtDialogWindow*>(dialog);
  DialogMessageBox box(icon,
                       dialog ? dialog->windowTitle() : QApplication::applicationDisplayName(),
                       text, dialog, window ? window->MessageSubject() : nullptr);
  box.exec();
}

}  // namespace

int QtMessagePresenter::Present(std::string_view text, UINT style, UINT /*help*/) {
  // A widget belongs to Qt's own thread; the refusal of a call made on another thread comes
  // from that thread, and goes to standard error instead.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    // The precision bounds the output, as a string_view need not end in a null.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return IDOK;
  }
  ShowBox(IconOf(style), FromLatin1(text));
  return IDOK;
}

void QtHelpPresenter::Open(std::string_view file, UINT command, DWORD_PTR data) {
  const QString path =
      QFile::decodeName(QByteArray(file.data(), static_cast<qsizetype>(file.size())));
  // The data is shown in hexadecimal: 26 gives "context 0x1a".
  const QString where = command == HELP_CONTEXT
                            ? QStringLiteral("context 0x%1").arg(data, 0, 16)
                            : QStringLiteral("command %1, data 0x%2").arg(command).arg(data, 0, 16);
  if (QFileInfo(path).isFile()) {
    // Passing both texts in one arg call keeps a "%2" inside the path from being replaced.
    ShowBox(QMessageBox::Information, QStringLiteral("Help: %1, at %2.").arg(path, where));
  } else {
    ShowBox(QMessageBox::Warning,
            QStringLiteral("The help file %1 is missing (%2 was asked for).").arg(path, where));
  }
}

}  // namespace v1
}  // namespace gesnpx
