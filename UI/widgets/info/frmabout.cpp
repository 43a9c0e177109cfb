#include "info/frmabout.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "info/design_layout.h"
#include "info/info_images.h"
#include "info/info_texts.h"
#include "info/info_window_parts.h"

namespace {

constexpr int clientWidth = 8130;
constexpr int clientHeight = 2130;
// The picture's own size in twips at 96 dots per inch; on other screens and at other scales it is
// scaled to match.
constexpr int pictureWidth = 2625;
constexpr int pictureHeight = 1200;

}  // namespace

frmabout::frmabout(QWidget* owner) : QDialog(owner) {
  registerInfoImages();
  setObjectName(QStringLiteral("frmabout"));
  setWindowTitle(QStringLiteral("About"));
  // A sizable frame with close, minimize and maximize; no icon of its own, so the title bar
  // shows the program's.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  layout_ = new DesignLayout(this, QSize(clientWidth, clientHeight));

  cmdok = makeOkButton(*layout_, QRect(3480, 1680, 1335, 375));
  connect(cmdok, &QPushButton::clicked, this, &frmabout::cmdok_Click);

  picRSA = new QLabel(this);
  picRSA->setObjectName(QStringLiteral("picRSA"));
  layout_->addControl(picRSA, QRect(120, 240, 2655, 1215));
  picRSA->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picRSA->setAccessibleName(QStringLiteral("RSA"));

  txtdetails = makeInfoTextBox(*layout_, QStringLiteral("txtdetails"), QRect(3000, 240, 4935, 1215),
                               /*readOnly=*/false);
  txtdetails->setAccessibleName(QStringLiteral("Details"));

  setTabOrder(cmdok, txtdetails);
  showPicture();
}

void frmabout::Form_Load() {
  loadWindowAfresh(this, *layout_, cmdok, txtdetails, aboutDetailsText());
  showPicture();
}

// The picture grows with the design, from its own size at 96 dots per inch and a scale of 1.
void frmabout::showPicture() {
  const QSize shown = layout_->pixels(QRect(0, 0, pictureWidth, pictureHeight)).size();
  QPixmap picture(rsaPicturePath);
  if (picture.size() != shown)
    picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picRSA->setPixmap(picture);
}

void frmabout::cmdok_Click() {
  accept();
}

void frmabout::setVisible(bool visible) {
  if (visible && !isVisible()) Form_Load();
  QDialog::setVisible(visible);
}
