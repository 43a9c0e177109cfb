#include "info/frmhelp.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>

#include "info/design_layout.h"
#include "info/info_images.h"
#include "info/info_texts.h"
#include "info/info_window_parts.h"

namespace {

constexpr int clientWidth = 6555;
constexpr int clientHeight = 3750;

}  // namespace

frmhelp::frmhelp(QWidget* owner) : QDialog(owner) {
  registerInfoImages();
  setObjectName(QStringLiteral("frmhelp"));
  setWindowTitle(QStringLiteral("Help"));
  // A sizable frame with a close box only: minimised, a modal window would leave the main
  // window blocked with nothing to show for it.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(helpIcon());
  layout_ = new DesignLayout(this, QSize(clientWidth, clientHeight));

  cmdok = makeOkButton(*layout_, QRect(2520, 3240, 1215, 375));
  connect(cmdok, &QPushButton::clicked, this, &frmhelp::cmdok_Click);

  txthelp = makeInfoTextBox(*layout_, QStringLiteral("txthelp"), QRect(120, 120, 6255, 3015),
                            /*readOnly=*/true);
  txthelp->setAccessibleName(QStringLiteral("Help"));

  setTabOrder(cmdok, txthelp);
}

void frmhelp::Form_Load() {
  loadWindowAfresh(this, *layout_, cmdok, txthelp, helpText());
}

void frmhelp::cmdok_Click() {
  accept();
}

void frmhelp::setVisible(bool visible) {
  if (visible && !isVisible()) Form_Load();
  QDialog::setVisible(visible);
}
