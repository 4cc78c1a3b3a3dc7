/*
 * Predicts whether Qt could start a platform here, without making a QApplication. The platform
 * names come from QT_QPA_PLATFORM or, when that is empty, from the session's variables. Each name
 * is looked up in the metadata of the plugin files, and xcb must also pass a trial connection to
 * the display. One usable name is enough for an empty answer; otherwise the caller gets a line of
 * text to print.
 */
#include "qt_dialog/QtPlatform.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

constexpr std::string_view kWhatToTry = "; try --backend headless, or QT_QPA_PLATFORM=offscreen";
constexpr std::string_view kPlatformInterface =
    "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface";

// A text of the environment as plchost's lines quote it, escaped.
std::string Quoted(std::string_view text) {
  // The dump adds the quotation marks and escapes line breaks, so the message stays on one line.
  // The replace handler substitutes bytes that are not valid UTF-8, where the default handler
  // would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Looked for where Qt looks for it: the folder QT_QPA_PLATFORM_PLUGIN_PATH names, and the
// platforms folder of every plugin folder.
bool HasPlatformPlugin(const QString& key) {
  QStringList folders;
  if (const QString given = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !given.isEmpty()) {
    folders << given;
  }
  for (const QString& plugins : QCoreApplication::libraryPaths()) {
    folders << plugins + QStringLiteral("/platforms");
  }
  for (const QString& folder : folders) {
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
      // Reading the metadata does not load the plugin. A file that is no Qt plugin gives an empty
      // object, whose empty IID fails the prefix test below.
      const QJsonObject about = QPluginLoader(file.absoluteFilePath()).metaData();
      if (!about.value(QStringLiteral("IID"))
               .toString()
               .startsWith(QLatin1String(kPlatformInterface.data(), kPlatformInterface.size()))) {
        continue;
      }
      const QJsonArray keys = about.value(QStringLiteral("MetaData"))
                                  .toObject()
                                  .value(QStringLiteral("Keys"))
                                  .toArray();
      for (const QJsonValue& offered : keys) {
        if (offered.toString().compare(key, Qt::CaseInsensitive) == 0) {
          return true;
        }
      }
    }
  }
  return false;
}

std::optional<std::string> UnusableXDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display) {
    return "plchost: no X display is set (DISPLAY) for the Qt dialog" + std::string(kWhatToTry);
  }
  // A null name makes xcb read DISPLAY itself. xcb_connect returns a connection object even on
  // failure, so the error is asked for separately and the object is released either way.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (connected) {
    return std::nullopt;
  }
  return "plchost: cannot open the X display " + Quoted(display) + " for the Qt dialog" +
         std::string(kWhatToTry);
}

// whence says where the platform's name came from.
std::optional<std::string> Unusable(const QString& key, std::string_view whence) {
  // The plugin is checked first, so a missing xcb plugin is reported before the display is tried.
  // Platforms other than xcb are judged by their plugin alone.
  if (!HasPlatformPlugin(key)) {
    return "plchost: Qt has no platform plugin " + Quoted(key.toStdString()) + " (" +
           std::string(whence) + ") for the dialog" + std::string(kWhatToTry);
  }
  return key.compare(QLatin1String("xcb"), Qt::CaseInsensitive) == 0 ? UnusableXDisplay()
                                                                     : std::nullopt;
}

}  // namespace

std::optional<std::string> UnusableQtPlatform() {
  const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (asked.isEmpty()) {
    // Qt's own choice: Wayland first where a Wayland display or session is given, then X.
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        std::getenv("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
    // Without a Wayland plugin the choice falls through to X, so a Wayland session can still end
    // in a message about xcb or DISPLAY.
    if (wayland && HasPlatformPlugin(QStringLiteral("wayland"))) {
      return std::nullopt;
    }
    return Unusable(QStringLiteral("xcb"), "Qt's own choice, as QT_QPA_PLATFORM names none");
  }
  // Qt tries the platforms of a list in turn; each may carry options after a colon.
  std::optional<std::string> first;
  // With "foo;offscreen:a=b" and no plugin for foo, the first entry leaves a problem; the second
  // is cut to "offscreen", and if its plugin exists the answer is empty.
  for (const QString& entry : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    std::optional<std::string> problem =
        Unusable(entry.section(QLatin1Char(':'), 0, 0), "QT_QPA_PLATFORM");
    if (!problem) {
      return std::nullopt;
    }
    if (!first) {
      first = std::move(problem);
    }
  }
  return first;
}
