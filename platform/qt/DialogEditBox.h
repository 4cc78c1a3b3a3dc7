#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace gesnpx {
inline namespace v1 {

// A single-line edit box of a dialog: Qt's own line edit, with its menu, undo and redo, the primary
// selection, input methods and what it tells a screen reader, held to the window model's
// rules. The text is Latin-1; the limit applies to what the user types or pastes, not to what
// the program sets; a paste is taken as PastedIntoEditBox gives it. The selection survives a
// move of the focus but shows only while the box has the focus: without it, the box keeps it
// aside and Qt's line edit holds the caret alone. A key or a paste that the box refuses beeps.
class DialogEditBox : public QLineEdit {
 public:
  DialogEditBox(QWidget* parent, std::function<void()> changed);

  std::string Text() const;
  // Replaces the whole text and puts the caret after it; reports a change when it is one.
  void SetText(std::string_view text);
  void SetLimit(int limit) noexcept { limit_ = limit; }

  // A border of one pixel that stands out from the window and the box under any palette, in
  // place of the style's frame; the text keeps a margin of its own inside it.
  void SetBordered(bool bordered);
  void SetInnerMargin(int pixels);

  // The selection as [start, end).
  std::pair<int, int> Selection() const;
  void Select(int anchor, int caret);
  // Deletes the selection, as a user's edit.
  void DeleteSelection();
  // Pastes a text at the caret as the user's paste does with the clipboard's text.
  void PasteText(const QString& pasted);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PasteLine(const QString& pasted);
  // Runs an undo or a redo, which Qt's line edit does without telling a screen reader, and
  // tells it of the change.
  void Told(const std::function<void()>& edit);
  // Whether a text typed in place of the selection is one the box takes.
  bool TakesTyped(const QString& typed) const;
  int Room() const;  // the characters the user may still add in place of the selection
  // Where the selection starts and where the caret is, as Qt's line edit holds them.
  std::pair<int, int> AnchorAndCaret() const;
  // Runs an edit on the selection, which Qt's line edit holds meanwhile when the box has no
  // focus.
  template <typename Edit>
  void OnSelection(Edit edit);
  // Gives Qt's line edit the selection kept aside.
  void ShowSelection();

  std::function<void()> changed_;
  int limit_;
  bool shown_ = false;        // whether Qt's line edit holds the selection, as it shows it
  std::pair<int, int> kept_;  // the anchor and the caret while it is not shown
  bool bordered_ = false;
  int innerMargin_ = 0;
};

}  // namespace v1
}  // namespace gesnpx
