#include "filechooser/list_look.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPalette>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolTip>

void ListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyleOptionViewItem look = option;
  // The style takes the inactive colours for an item without State_Active.
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  if (view != nullptr && !view->hasFocus()) look.state &= ~QStyle::State_Active;
  QStyledItemDelegate::paint(painter, look, index);
}

bool ListItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  // Cut when the item is narrower than its icon and name need, or reaches past either side of
  // the list's visible part.
  const int needed = sizeHint(option, index).width();
  const QRect visible = view->viewport()->rect();
  const bool cut = option.rect.width() < needed || option.rect.left() < visible.left() ||
                   option.rect.left() + needed > visible.right() + 1;
  if (!cut) {
    QToolTip::hideText();
    return false;
  }
  QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                     option.rect);
  return true;
}

void applyListLook(QAbstractItemView& list) {
  list.setItemDelegate(new ListItemDelegate(&list));
  QPalette colours = list.palette();
  if (colours.color(QPalette::Inactive, QPalette::Highlight) ==
      colours.color(QPalette::Active, QPalette::Highlight)) {
    // As Windows draws a selection without the focus: the window's colour, a shade darker, under
    // the normal text.
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Window).darker(125));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::Text));
    list.setPalette(colours);
  }
}

void drawFocusFrame(QAbstractItemView& list) {
  if (!list.hasFocus()) return;
  QStylePainter painter(&list);
  QStyleOptionFocusRect focusFrame;
  focusFrame.initFrom(&list);
  // Shown however the focus came, by Tab or by a click, as the text boxes show theirs.
  focusFrame.state |= QStyle::State_KeyboardFocusChange;
  focusFrame.rect = list.rect();
  focusFrame.backgroundColor = list.palette().color(QPalette::Base);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focusFrame);
}
