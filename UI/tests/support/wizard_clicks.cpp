#include "support/wizard_clicks.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "mainwindow/frmRSA.h"
#include "support/chooser.h"

void click(QPushButton* button) {
  QVERIFY2(button->isVisibleTo(button->window()) && button->isEnabled(),
           qPrintable(button->objectName()));
  QTest::mouseClick(button, Qt::LeftButton);
}

void runUpToStep3(frmRSA& window, Wizard wizard, const QString& folder, const QString& source) {
  const QDir files(folder);
  const bool encrypting = wizard == Wizard::encryption;
  selectOrFail(window, files.filePath(source));
  (encrypting ? window.mnufileencrypt : window.mnufiledecrypt)->trigger();
  selectOrFail(window,
               files.filePath(encrypting ? QStringLiteral("e.txt") : QStringLiteral("d.txt")));
  click(encrypting ? window.cmdencstep2 : window.cmddecstep2);
  selectOrFail(window, files.filePath(QStringLiteral("n.txt")));
}
