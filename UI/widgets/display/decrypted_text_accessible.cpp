#include "display/decrypted_text_accessible.h"

#include <QAccessibleWidget>

#include "display/decrypted_text_view.h"

namespace {

class DecryptedTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DecryptedTextAccessible(DecryptedTextView* view)
      : QAccessibleWidget(view, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return view().toPlainText();
    return QAccessibleWidget::text(kind);
  }

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    const auto [start, end] = view().selectionOffsets();
    const bool none = selectionIndex != 0 || start == end;
    *startOffset = none ? 0 : start;
    *endOffset = none ? 0 : end;
  }
  int selectionCount() const override {
    const auto [start, end] = view().selectionOffsets();
    return start == end ? 0 : 1;
  }
  void addSelection(int startOffset, int endOffset) override {
    view().selectOffsets(startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) view().selectOffsets(view().cursorOffset(), view().cursorOffset());
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) view().selectOffsets(startOffset, endOffset);
  }
  int cursorPosition() const override { return view().cursorOffset(); }
  void setCursorPosition(int position) override { view().selectOffsets(position, position); }
  QString text(int startOffset, int endOffset) const override {
    return view().textBetween(startOffset, endOffset);
  }
  int characterCount() const override { return view().characterCount(); }
  QRect characterRect(int offset) const override { return view().characterRect(offset); }
  int offsetAtPoint(const QPoint& point) const override { return view().offsetAt(point); }
  void scrollToSubstring(int startIndex, int) override { view().scrollToOffset(startIndex); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    return {};
  }

 private:
  DecryptedTextView& view() const { return *static_cast<DecryptedTextView*>(widget()); }
};

QAccessibleInterface* decryptedTextAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(DecryptedTextView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<DecryptedTextView*>(object);
  return view == nullptr ? nullptr : new DecryptedTextAccessible(view);
}

}  // namespace

void installDecryptedTextAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(decryptedTextAccessible);
    return true;
  }();
  (void)installed;
}
