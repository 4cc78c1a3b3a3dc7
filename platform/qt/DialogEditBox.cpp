#include "DialogEditBox.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>

#include "Latin1.h"
#include "gesnpx/platform/controls/TypedCharacters.h"

namespace {

constexpr int kHorizontalMargin = 2;  // between the frame's inside and the text, as QLineEdit

// The font drawn a character at a time: no kerning and no shaping, so that each character's
// advance is its own.
QFont UnshapedFont(QFont font) {
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

bool IsWordCharacter(char character) {
  return character != ' ' && character != '\t';
}

}  // namespace

DialogEditBox::DialogEditBox(QWidget* parent, std::function<void()> changed)
    : QWidget(parent), changed_(std::move(changed)) {
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setCursor(Qt::IBeamCursor);
  setFocusPolicy(Qt::StrongFocus);
  MeasureFont();
}

void DialogEditBox::MeasureFont() {
  const QFontMetrics metrics(UnshapedFont(font()));
  for (int code = 0; code < 256; ++code) {
    advances_[static_cast<std::size_t>(code)] =
        metrics.horizontalAdvance(QChar::fromLatin1(static_cast<char>(code)));
  }
}

void DialogEditBox::SetText(std::string_view text) {
  const bool change = text_ != text;
  text_ = text;
  anchor_ = caret_ = static_cast<int>(text_.size());
  update();
  if (change) {
    changed_();
  }
}

void DialogEditBox::SetFrame(bool frame) {
  frame_ = frame;
  update();
}

std::pair<int, int> DialogEditBox::Selection() const noexcept {
  return std::minmax(anchor_, caret_);
}

void DialogEditBox::Select(int anchor, int caret) {
  const int length = static_cast<int>(text_.size());
  anchor_ = std::clamp(anchor, 0, length);
  caret_ = std::clamp(caret, 0, length);
  ShowCaret();
}

void DialogEditBox::DeleteSelection() {
  const auto [first, last] = Selection();
  if (first != last) {
    Replace(first, last, {});
  }
}

void DialogEditBox::Replace(int first, int last, std::string_view with) {
  text_.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first), with);
  anchor_ = caret_ = first + static_cast<int>(with.size());
  ShowCaret();
  changed_();
}

void DialogEditBox::Type(char character) {
  const auto [first, last] = Selection();
  if (static_cast<int>(text_.size()) - (last - first) + 1 > limit_) {
    return;  // the box is full
  }
  Replace(first, last, std::string_view(&character, 1));
}

void DialogEditBox::Paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  if (std::any_of(pasted.begin(), pasted.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
    return;  // a text that the box cannot hold is not pasted in part
  }
  const auto [first, last] = Selection();
  const int room = std::max(0, limit_ - (static_cast<int>(text_.size()) - (last - first)));
  const std::string text = ToLatin1(pasted.left(room));
  if (!text.empty() || first != last) {
    Replace(first, last, text);
  }
}

void DialogEditBox::Copy() const {
  const auto [first, last] = Selection();
  if (first != last) {
    QGuiApplication::clipboard()->setText(FromLatin1(std::string_view(text_).substr(
        static_cast<std::size_t>(first), static_cast<std::size_t>(last - first))));
  }
}

bool DialogEditBox::Edit(const QKeyEvent& event) {
  const auto [first, last] = Selection();
  const int length = static_cast<int>(text_.size());
  if (event.matches(QKeySequence::SelectAll)) {
    Select(0, length);
  } else if (event.matches(QKeySequence::Copy)) {
    Copy();
  } else if (event.matches(QKeySequence::Cut)) {
    Copy();
    DeleteSelection();
  } else if (event.matches(QKeySequence::Paste)) {
    Paste();
  } else if (event.key() == Qt::Key_Backspace) {
    if (first != last) {
      Replace(first, last, {});
    } else if (caret_ > 0) {
      Replace(caret_ - 1, caret_, {});
    }
  } else if (event.matches(QKeySequence::Delete)) {
    if (first != last) {
      Replace(first, last, {});
    } else if (caret_ < length) {
      Replace(caret_, caret_ + 1, {});
    }
  } else {
    return false;
  }
  return true;
}

bool DialogEditBox::Move(const QKeyEvent& event) {
  struct Step {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey extend;
    int (*to)(const DialogEditBox& box);
  };
  static constexpr std::array<Step, 4> kSteps{{
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
       [](const DialogEditBox& box) { return std::max(0, box.caret_ - 1); }},
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
       [](const DialogEditBox& box) {
         return std::min(static_cast<int>(box.text_.size()), box.caret_ + 1);
       }},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
       [](const DialogEditBox&) { return 0; }},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
       [](const DialogEditBox& box) { return static_cast<int>(box.text_.size()); }},
  }};
  for (const Step& step : kSteps) {
    if (event.matches(step.extend)) {
      Select(anchor_, step.to(*this));
      return true;
    }
    if (event.matches(step.move)) {
      const int to = step.to(*this);
      Select(to, to);
      return true;
    }
  }
  // Home and End as the original platform has them, also where the desktop maps them
  // elsewhere.
  if (event.key() == Qt::Key_Home || event.key() == Qt::Key_End) {
    const int to = event.key() == Qt::Key_Home ? 0 : static_cast<int>(text_.size());
    Select(event.modifiers() & Qt::ShiftModifier ? anchor_ : to, to);
    return true;
  }
  return false;
}

void DialogEditBox::keyPressEvent(QKeyEvent* event) {
  if (Edit(*event) || Move(*event)) {
    event->accept();
    return;
  }
  // Keys with Ctrl or Meta are commands; the others type their character when it is typed.
  const QString text = event->text();
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (!command && text.size() == 1 && text.front().unicode() <= 0xFF &&
      IsTypedIntoEditBox(static_cast<char>(text.front().unicode()))) {
    Type(static_cast<char>(text.front().unicode()));
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

QRect DialogEditBox::TextArea() const {
  const int frame = frame_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
  return rect().adjusted(frame + kHorizontalMargin, frame, -frame - kHorizontalMargin, -frame);
}

int DialogEditBox::PositionAt(int x) const {
  int left = TextArea().left() - scroll_;
  for (int position = 0; position < static_cast<int>(text_.size()); ++position) {
    const int advance = Advance(text_[static_cast<std::size_t>(position)]);
    if (x < left + advance / 2) {
      return position;
    }
    left += advance;
  }
  return static_cast<int>(text_.size());
}

void DialogEditBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int at = PositionAt(event->position().toPoint().x());
  Select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
}

void DialogEditBox::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    Select(anchor_, PositionAt(event->position().toPoint().x()));
  }
}

void DialogEditBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  int first = PositionAt(event->position().toPoint().x());
  int last = first;
  while (first > 0 && IsWordCharacter(text_[static_cast<std::size_t>(first - 1)])) {
    --first;
  }
  while (last < static_cast<int>(text_.size()) &&
         IsWordCharacter(text_[static_cast<std::size_t>(last)])) {
    ++last;
  }
  Select(first, last);
}

void DialogEditBox::focusInEvent(QFocusEvent* event) {
  // Tab and Shift+Tab into a box select its text, as on the original platform.
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    Select(0, static_cast<int>(text_.size()));
  }
  ShowCaret();
  QWidget::focusInEvent(event);
}

void DialogEditBox::focusOutEvent(QFocusEvent* event) {
  blink_.stop();
  caretShown_ = false;
  update();
  QWidget::focusOutEvent(event);
}

void DialogEditBox::ShowCaret() {
  caretShown_ = hasFocus();
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (caretShown_ && flash > 0) {
    blink_.start(flash / 2, this);
  } else {
    blink_.stop();
  }
  update();
}

void DialogEditBox::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_.timerId()) {
    caretShown_ = !caretShown_;
    update();
    return;
  }
  QWidget::timerEvent(event);
}

void DialogEditBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    MeasureFont();
  }
  QWidget::changeEvent(event);
}

QSize DialogEditBox::sizeHint() const {
  const QFontMetrics metrics(font());
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  return {metrics.averageCharWidth() * 17 + 2 * (frame + kHorizontalMargin),
          metrics.height() + 2 * (frame + 1)};
}

void DialogEditBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOptionFrame option;
  option.initFrom(this);
  option.lineWidth = frame_ ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

  const QRect area = TextArea();
  painter.setClipRect(area);
  painter.setFont(UnshapedFont(font()));

  // The box scrolls only as far as it must to show the caret, and never past the text's end.
  int caretX = 0;
  int width = 0;
  for (int position = 0; position < static_cast<int>(text_.size()); ++position) {
    if (position == caret_) {
      caretX = width;
    }
    width += Advance(text_[static_cast<std::size_t>(position)]);
  }
  if (caret_ == static_cast<int>(text_.size())) {
    caretX = width;
  }
  scroll_ = std::clamp(scroll_, caretX - area.width() + 1, caretX);
  scroll_ = std::clamp(scroll_, 0, std::max(0, width - area.width() + 1));

  const QFontMetrics metrics(painter.font());
  const int baseline = area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
  const auto [first, last] = Selection();
  const bool showSelection = hasFocus() && first != last;
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  int left = area.left() - scroll_;
  for (int position = 0; position < static_cast<int>(text_.size()) && left < area.right();
       ++position) {
    const char character = text_[static_cast<std::size_t>(position)];
    const int advance = Advance(character);
    if (left + advance >= area.left()) {
      const bool selected = showSelection && position >= first && position < last;
      if (selected) {
        painter.fillRect(QRect(left, area.top(), advance, area.height()),
                         palette().color(group, QPalette::Highlight));
      }
      painter.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      painter.drawText(QPoint(left, baseline), QString(QChar::fromLatin1(character)));
    }
    left += advance;
  }
  if (caretShown_) {
    const int x = area.left() - scroll_ + caretX;
    painter.fillRect(QRect(x, baseline - metrics.ascent(), 1, metrics.height()),
                     palette().color(group, QPalette::Text));
  }
}
