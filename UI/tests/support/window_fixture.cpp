#include "support/window_fixture.h"

#include <QTest>

void WindowFixture::openWindow(EngineBinding& engine, drives::DriveTable drives, Showing showing) {
  dialogs_ = std::make_unique<ScriptedDialogs>();
  window_ = std::make_unique<frmRSA>(*dialogs_, engine, std::move(drives));
  if (showing == Showing::notShown) return;
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowFixture::closeWindow() {
  window_.reset();
  if (dialogs_) dialogs_->verifyAllAnswered();
  dialogs_.reset();
}
