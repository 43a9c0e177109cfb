#include "support/wizard_state.h"
#include "support/window_elements.h"

#include <QGroupBox>
#include <QPushButton>

#include "display/decrypted_text_view.h"
#include "mainwindow/frmRSA.h"

QString shownOrHidden(const QWidget* widget) {
  return widget->isVisibleTo(widget->window()) ? QStringLiteral("shown") : QStringLiteral("hidden");
}

QStringList wizardState(const frmRSA& window) {
  const WindowElements e = elementsOf(window);
  QStringList state;
  // The four share one place: of those on show the user sees the highest, which a click there
  // hits; the others lie under it.
  const QWidget* seen = window.centralWidget()->childAt(e.cmdencstep2->geometry().center());
  for (const QPushButton* next : {e.cmdencstep2, e.cmdencstep3, e.cmddecstep2, e.cmddecstep3}) {
    if (!next->isVisibleTo(&window)) continue;
    state << (next == seen ? next->objectName() : next->objectName() + QStringLiteral(" covered"));
  }
  state << (e.cmdgo->isEnabled() ? QStringLiteral("go enabled") : QStringLiteral("go disabled"))
        << e.frameselfile->title()
        << QStringLiteral("text ") + shownOrHidden(e.txtfile) + u'/' +
               shownOrHidden(e.framedecfile);
  return state;
}

QStringList homeState(const char* display) {
  const QString both = QString::fromLatin1(display);
  return {QStringLiteral("go enabled"), homeCaption, QStringLiteral("text ") + both + u'/' + both};
}

namespace {

QStringList variables(const WizardPaths& paths) {
  return {paths.srcfile, paths.keyfile, paths.nfile};
}

}  // namespace

QStringList encryptionVariables(const frmRSA& window) {
  return variables(window.encryptionPaths());
}

QStringList decryptionVariables(const frmRSA& window) {
  return variables(window.decryptionPaths());
}
