#include "support/wizard_state.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "mainwindow/frmRSA.h"

QString shownOrHidden(const QWidget* widget) {
  return widget->isVisibleTo(widget->window()) ? QStringLiteral("shown") : QStringLiteral("hidden");
}

QStringList wizardState(const frmRSA& window) {
  QStringList state;
  for (const QPushButton* next :
       {window.cmdencstep2, window.cmdencstep3, window.cmddecstep2, window.cmddecstep3}) {
    if (next->isVisibleTo(&window)) state << next->objectName();
  }
  state << (window.cmdgo->isEnabled() ? QStringLiteral("go enabled")
                                      : QStringLiteral("go disabled"))
        << window.frameselfile->title()
        << QStringLiteral("text ") + shownOrHidden(window.txtfile) + u'/' +
               shownOrHidden(window.framedecfile);
  return state;
}

QStringList homeState(const char* display) {
  const QString both = QString::fromLatin1(display);
  return {QStringLiteral("go enabled"), homeCaption, QStringLiteral("text ") + both + u'/' + both};
}

QStringList encryptionVariables(const frmRSA& window) {
  return {window.encsrcfile, window.enckeyfile, window.encnfile};
}

QStringList decryptionVariables(const frmRSA& window) {
  return {window.decsrcfile, window.deckeyfile, window.decnfile};
}
