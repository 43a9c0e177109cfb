// How the file chooser's lists show long names and the focus: a name that a list cuts has a
// tooltip with the whole name and a scroll bar that brings its end into view, the indent leaves
// room for names at any depth, and the list that has the focus draws differently from the others.

#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "engine/engine_binding.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_fixture.h"

namespace {

// 40 characters.
const QString longFolderName = QStringLiteral("assignments_week3_with_a_long_name_0040");
const QString longFileName = QStringLiteral("encrypted_homework_of_week_three_040.txt");

QTreeWidgetItem* folderItem(FolderList& list, const QString& text) {
  for (QTreeWidgetItemIterator it(&list); *it; ++it) {
    if ((*it)->text(0) == text) return *it;
  }
  return nullptr;
}

// The tooltip that a user resting the mouse at `at` on `view` sees, "" for none.
QString tooltipAt(QAbstractItemView& view, QPoint at) {
  // A tooltip goes a moment after it is told to.
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("stuck");
  QHelpEvent rest(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
  QApplication::sendEvent(view.viewport(), &rest);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A point on the item's icon, where the mouse rests on it whatever the scrolling.
QPoint onItem(const QRect& item) {
  return {qMax(item.left(), 0) + 4, item.center().y()};
}

}  // namespace

class TestChooserLook : public WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void longFolderNameAtDepthSixIsReadable_data();
  void longFolderNameAtDepthSixIsReadable();
  void longFileNameIsReadable();
  void focusedListDrawsDifferently_data();
  void focusedListDrawsDifferently();

 private:
  std::unique_ptr<QTemporaryDir> cFolder_;
  std::unique_ptr<EngineBinding> engine_;
  QString deep_;  // the folder at depth 5, as the chooser shows it
};

void TestChooserLook::init() {
  cFolder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/look-XXXXXX"));
  QVERIFY(cFolder_->isValid());
  // c:\tmp\look-X\a\b\c is at depth 5, and the folder of the long name below it at depth 6.
  const QDir c(cFolder_->path());
  QVERIFY(c.mkpath(QStringLiteral("a/b/c/") + longFolderName + QStringLiteral("/inner")));
  QVERIFY(c.mkpath(QStringLiteral("a/b/c/x")));
  writeFile(c.filePath(QStringLiteral("a/b/c/") + longFolderName + u'/' + longFileName), "x\r\n");
  writeFile(c.filePath(QStringLiteral("a/b/c/") + longFolderName + QStringLiteral("/n.txt")),
            "x\r\n");
  deep_ = driveC(c.filePath(QStringLiteral("a/b/c")));
  engine_ = std::make_unique<EngineBinding>(QStringLiteral("recordingengine"),
                                            QStringLiteral(RECORDING_ENGINE_DIR));
  openWindow(*engine_, testDriveTable(cFolder_->path()));
}

void TestChooserLook::cleanup() {
  QToolTip::hideText();
  closeWindow();
  engine_.reset();
  cFolder_.reset();
}

void TestChooserLook::longFolderNameAtDepthSixIsReadable_data() {
  QTest::addColumn<bool>("opened");  // the long name's folder is the current one, not a subfolder
  QTest::newRow("as a subfolder") << false;
  QTest::newRow("as the current folder") << true;
}

void TestChooserLook::longFolderNameAtDepthSixIsReadable() {
  QFETCH(bool, opened);
  FolderList& list = *ui().dirlist;
  list.setPath(opened ? deep_ + u'\\' + longFolderName : deep_);
  QTreeWidgetItem* item = folderItem(list, longFolderName);
  QVERIFY(item != nullptr);
  const int viewWidth = list.viewport()->width();
  // The indent leaves most of the list's width to the names, however deep the folder.
  QVERIFY2(list.visualItemRect(item).left() <= viewWidth / 3,
           qPrintable(QString::number(list.visualItemRect(item).left())));

  QCOMPARE(tooltipAt(list, onItem(list.visualItemRect(item))), longFolderName);
  // A name that shows whole has none.
  QTreeWidgetItem* shortItem =
      folderItem(list, opened ? QStringLiteral("inner") : QStringLiteral("x"));
  QVERIFY(shortItem != nullptr);
  QCOMPARE(tooltipAt(list, onItem(list.visualItemRect(shortItem))), QString());

  // The scroll bar brings the end of the name into view, and the name stays whole.
  QScrollBar* across = list.horizontalScrollBar();
  QVERIFY(across->isVisible());
  QCOMPARE(across->value(), 0);
  across->setValue(across->maximum());
  const QRect shown = list.visualItemRect(item);
  const int needed =
      list.itemDelegate()->sizeHint(QStyleOptionViewItem(), list.indexFromItem(item)).width();
  QVERIFY(needed > 0);
  QVERIFY2(shown.left() + needed <= viewWidth + 1,
           qPrintable(QStringLiteral("%1 + %2 > %3").arg(shown.left()).arg(needed).arg(viewWidth)));
  QVERIFY(shown.width() >= needed);
}

void TestChooserLook::longFileNameIsReadable() {
  ui().dirlist->setPath(deep_ + u'\\' + longFolderName);
  FileList& files = *ui().filelist;
  const QList<QListWidgetItem*> longItems = files.findItems(longFileName, Qt::MatchExactly);
  const QList<QListWidgetItem*> shortItems =
      files.findItems(QStringLiteral("n.txt"), Qt::MatchExactly);
  QCOMPARE(longItems.size(), 1);
  QCOMPARE(shortItems.size(), 1);
  QCOMPARE(tooltipAt(files, onItem(files.visualItemRect(longItems.first()))), longFileName);
  QCOMPARE(tooltipAt(files, onItem(files.visualItemRect(shortItems.first()))), QString());
  QScrollBar* across = files.horizontalScrollBar();
  QVERIFY(across->isVisible());
  across->setValue(across->maximum());
  // Scrolled across, the long name shows to its end, and the short one, cut at its start now,
  // has the tooltip.
  const QRect shown = files.visualItemRect(longItems.first());
  const int needed = files.itemDelegate()
                         ->sizeHint(QStyleOptionViewItem(), files.indexFromItem(longItems.first()))
                         .width();
  QVERIFY(needed > 0);
  QVERIFY(shown.left() < 0);
  QVERIFY2(shown.left() + needed <= files.viewport()->width() + 1,
           qPrintable(QStringLiteral("%1 + %2").arg(shown.left()).arg(needed)));
  QCOMPARE(tooltipAt(files, onItem(files.visualItemRect(shortItems.first()))),
           QStringLiteral("n.txt"));
}

void TestChooserLook::focusedListDrawsDifferently_data() {
  QTest::addColumn<QString>("list");
  QTest::newRow("drive list") << "drvlist";
  QTest::newRow("folder list") << "dirlist";
  QTest::newRow("file list") << "filelist";
}

// With the focus a list draws the style's focus frame, at its edge, and, for the folder and file
// lists, its selection in the active colours; without it, the selection looks inactive.
void TestChooserLook::focusedListDrawsDifferently() {
  QFETCH(QString, list);
  ui().dirlist->setPath(deep_ + u'\\' + longFolderName);
  QVERIFY(ui().filelist->selectFileName(QStringLiteral("n.txt")));
  QWidget* shown = window_->findChild<QWidget*>(list);
  QVERIFY(shown != nullptr);
  QWidget* elsewhere = ui().cmdexit;
  elsewhere->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(elsewhere->hasFocus());
  const QImage without = shown->grab().toImage();
  shown->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(shown->hasFocus());
  const QImage with = shown->grab().toImage();
  QCOMPARE(with.size(), without.size());
  const auto* view = qobject_cast<QAbstractItemView*>(shown);
  const QRect inside = view != nullptr ? view->viewport()->geometry() : QRect();
  int changedAtEdge = 0;
  int changedInside = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      ++(inside.contains(x, y) ? changedInside : changedAtEdge);
    }
  }
  QVERIFY2(changedAtEdge > 0, "no focus frame");
  if (view == nullptr) return;
  // The selection is what changed inside: the selected row drew in other colours.
  QVERIFY2(changedInside > 0, "the selection looks the same with the focus and without");
  const QRect selected = view->visualRect(view->selectionModel()->selectedIndexes().value(0))
                             .translated(inside.topLeft());
  int changedOnSelection = 0;
  for (int y = selected.top(); y <= selected.bottom(); ++y) {
    for (int x = selected.left(); x <= qMin(selected.right(), inside.right()); ++x) {
      if (with.pixel(x, y) != without.pixel(x, y)) ++changedOnSelection;
    }
  }
  QVERIFY2(changedOnSelection > selected.height() * 4,
           qPrintable(QString::number(changedOnSelection)));
}

QTEST_MAIN(TestChooserLook)
#include "test_chooser_look.moc"
