#pragma once
// How the folder and file lists show names and the focus: a name that the list cuts shows whole
// in a tooltip; the list that has the focus draws the style's focus frame around itself and its
// selection in the active colours, and a list without the focus draws its selection in the
// inactive ones, so that the eye finds the list that keys go to.

#include <QStyledItemDelegate>

class QAbstractItemView;

class ListItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

// Gives `list` the delegate above, and a selection colour of its own for the inactive colour
// group where the style draws both groups alike.
void applyListLook(QAbstractItemView& list);

// The style's focus frame around `list` while it has the focus, however the focus came. Called
// once the list's own frame has been painted.
void drawFocusFrame(QAbstractItemView& list);
