#pragma once
// Small helpers of the wizard tests: files in a temporary folder, their "c:\..." paths, and the
// recording engine's calls.

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "drives/drive_table.h"
#include "mainwindow/frmRSA.h"
#include "recording_engine.h"
#include "support/scripted_dialogs.h"

namespace wizardtest {

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

// "/tmp/x/a.txt" as the file chooser names it: "c:\tmp\x\a.txt".
inline QString driveC(const QString& nativePath) {
  QString shown = QStringLiteral("c:") + QDir::cleanPath(nativePath);
  return shown.replace(u'/', u'\\');
}

// The same with "/" for "\", as the engine gets it.
inline QString driveCForEngine(const QString& nativePath) {
  return QStringLiteral("c:") + QDir::cleanPath(nativePath);
}

// A machine with drive "c:" only.
inline drives::DriveTable driveCOnly() {
  return drives::DriveTable({drives::Drive{'c', "/", drives::DriveState::ready, ""}});
}

inline QStringList recordedCalls() {
  QStringList calls;
  for (int i = 0; i < recording_call_count(); ++i) calls << QString::fromUtf8(recording_call(i));
  return calls;
}

inline QString shown(const QWidget* widget) {
  return widget->isVisibleTo(widget->window()) ? QStringLiteral("shown") : QStringLiteral("hidden");
}

// What the wizards show of their progress, one item each.
inline QStringList wizardState(const frmRSA& window) {
  QStringList state;
  for (const QPushButton* next :
       {window.cmdencstep2, window.cmdencstep3, window.cmddecstep2, window.cmddecstep3}) {
    if (next->isVisibleTo(&window)) state << next->objectName();
  }
  state << (window.cmdgo->isEnabled() ? QStringLiteral("go enabled")
                                      : QStringLiteral("go disabled"))
        << window.frameselfile->title()
        << QStringLiteral("text ") + shown(window.txtfile) + u'/' + shown(window.framedecfile);
  return state;
}

inline QStringList encryptionVariables(const frmRSA& window) {
  return {window.encsrcfile, window.enckeyfile, window.encnfile};
}

inline QStringList decryptionVariables(const frmRSA& window) {
  return {window.decsrcfile, window.deckeyfile, window.decnfile};
}

inline const QString homeCaption = QStringLiteral("Select File to encrypt/decrypt");

inline QStringList homeState(const char* display = "hidden") {
  const QString both = QString::fromLatin1(display);
  return {QStringLiteral("go enabled"), homeCaption, QStringLiteral("text ") + both + u'/' + both};
}

// Every box shown so far as "text | title | icon", then forgets them.
inline QStringList takeMessages(ScriptedDialogs& dialogs) {
  QStringList shownMessages;
  for (const ShownMessage& message : dialogs.messages()) shownMessages << describe(message);
  dialogs.clear();
  return shownMessages;
}

inline const QString outputPromptText = QStringLiteral(
    "Enter the output file path to store encrypted file\r\nEx. c:\\zeblo\\output.txt");

}  // namespace wizardtest
