/*
 * Writes the differences between the node tree and what the renderer was last told as one JSON
 * object with an "ops" array. The constructor opens the text, Root, Deleted, FullPass and Changed
 * append operations, and Finish adds the child lists and closes it. What has been sent is
 * remembered on the nodes themselves, in sentToRenderer_ and sent_, so it outlasts the builder.
 * The dirty bits are only read here, not cleared. Text goes straight into the caller's buffer,
 * which must outlive the builder.
 */
#include "platform/ChangeListBuilder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Node.h"

namespace marbleth {

namespace {

const char* AlignmentCode(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft:
      return "TL";
    case TextAlignment::Top:
      return "T";
    case TextAlignment::TopRight:
      return "TR";
    case TextAlignment::Left:
      return "L";
    case TextAlignment::Center:
      return "C";
    case TextAlignment::Right:
      return "R";
    case TextAlignment::BottomLeft:
      return "BL";
    case TextAlignment::Bottom:
      return "B";
    case TextAlignment::BottomRight:
      return "BR";
  }
  return "C";
}

constexpr uint32_t kAllBits = 0xFFFFFFFFu;

}  // namespace

ChangeListBuilder::ChangeListBuilder(std::string& buffer) : out_(buffer) {
  out_.clear();
  out_ += "{\"ops\":[";
}

// Must precede each operation: it writes the comma between array elements, and any_ tells Finish
// whether there was anything to send.
void ChangeListBuilder::BeginOp() {
  if (any_) out_ += ',';
  any_ = true;
}

// At most three decimals, trailing zeros dropped, so that a value is only
// written as a whole number when it rounds to one at that precision.
void ChangeListBuilder::Number(float v) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(v)) v = 0;
  char buf[64];  // room for the largest float with three decimals
  // The size limit keeps the cast to int in range; larger whole numbers take the branch below.
  if (v == std::trunc(v) && std::fabs(v) < 1e9f) {
    *std::to_chars(buf, buf + sizeof buf - 1, static_cast<int>(v)).ptr = '\0';
  } else {
    // 12.5 prints as "12.500" and is cut to "12.5"; 2.0004 prints as "2.000", is cut to "2." and
    // then loses the point as well. The point also stops the loop from eating zeros of the whole
    // part.
    int length = std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    char* end = buf + length;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    *end = '\0';
    if (std::strcmp(buf, "-0") == 0) std::strcpy(buf, "0");  // a tiny negative value
  }
  out_ += buf;
}

void ChangeListBuilder::String(const std::string& s) {
  out_ += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
}

void ChangeListBuilder::ColorArray(const Color& c) {
  out_ += '[';
  Number(c.r);
  out_ += ',';
  Number(c.g);
  out_ += ',';
  Number(c.b);
  out_ += ',';
  Number(c.a);
  out_ += ']';
}

void ChangeListBuilder::Root(Node* root, Vec2 canvasSize, float scale, int screenWidth,
                             int screenHeight) {
  BeginOp();
  out_ += "{\"o\":\"root\",\"id\":";
  out_ += std::to_string(root->Id());
  out_ += ",\"w\":";
  Number(canvasSize.x);
  out_ += ",\"h\":";
  Number(canvasSize.y);
  out_ += ",\"sc\":";
  Number(scale);
  out_ += ",\"sw\":";
  out_ += std::to_string(screenWidth);
  out_ += ",\"sh\":";
  out_ += std::to_string(screenHeight);
  out_ += '}';
  // The root is announced by this operation, so it must not get an "n" one later.
  root->sentToRenderer_ = true;
}

void ChangeListBuilder::Deleted(uint32_t id) {
  BeginOp();
  out_ += "{\"o\":\"d\",\"id\":";
  out_ += std::to_string(id);
  out_ += '}';
}

// Walks the whole tree, parents before children, so a new parent is announced before the nodes
// that name it. The root itself gets no property operation here.
void ChangeListBuilder::FullPass(Node* root) {
  root->sentToRenderer_ = true;
  if (root->dirty_ & kDirtyChildren) childOrder_.push_back(root);
  for (auto& c : root->children_) Visit(c.get());
}

void ChangeListBuilder::Visit(Node* node) {
  // The rectangle is compared even on a node without dirty bits, since its position or size can
  // differ from what was sent without a bit to say so.
  Emit(node, node->dirty_, true);
  for (auto& c : node->children_) Visit(c.get());
}

void ChangeListBuilder::Changed(Node* node) {
  if (!node->parent_ && node != Engine::Get().root()) return;  // not in the tree
  // A node already known has only its flagged properties written; its rectangle is left to the
  // full pass.
  Emit(node, node->dirty_, false);
}

void ChangeListBuilder::Emit(Node* n, uint32_t bits, bool checkRect) {
  if (!n->sentToRenderer_) {
    BeginOp();
    out_ += "{\"o\":\"n\",\"id\":";
    out_ += std::to_string(n->id_);
    out_ += ",\"p\":";
    out_ += std::to_string(n->parent_ ? n->parent_->id_ : 0);
    out_ += '}';
    n->sentToRenderer_ = true;
    // The renderer knows nothing of a new node yet, so each property and the rectangle count as
    // changed, whatever the dirty bits say.
    bits = kAllBits;
    checkRect = true;
  }
  // Only noted here and written by Finish, when the children have had their own operations.
  if ((bits & kDirtyChildren) && !n->children_.empty()) childOrder_.push_back(n);

  bool rectChanged = false;
  float r[4] = {0, 0, 0, 0};
  if (checkRect) {
    float parentH = n->parent_ ? n->parent_->local_.height : n->local_.height;
    r[0] = n->local_.x;
    // local_ measures y upwards from the parent's bottom edge, the output downwards from its top.
    // With a parent 100 high, y 10 and height 30, the result is 100 - (10 + 30) = 60.
    r[1] = parentH - (n->local_.y + n->local_.height);
    r[2] = n->local_.width;
    r[3] = n->local_.height;
    for (int i = 0; i < 4; ++i) {
      // Compared with the last values written, not with the last frame, so slow movement adds up:
      // at 0.004 a frame, the third frame reaches 0.012 and is sent.
      if (std::fabs(r[i] - n->sent_[i]) > 0.01f) rectChanged = true;
    }
  }
  // These three bits have no property of their own in the "s" operation, so alone they must not
  // cause one.
  uint32_t props = bits & ~(kDirtyCreated | kDirtyChildren | kDirtyRect);
  if (!rectChanged && props == 0) return;

  BeginOp();
  out_ += "{\"o\":\"s\",\"id\":";
  out_ += std::to_string(n->id_);
  if (rectChanged) {
    out_ += ",\"r\":[";
    for (int i = 0; i < 4; ++i) {
      if (i) out_ += ',';
      Number(r[i]);
      // Stored only when written; storing skipped values would let small drifts go unsent for
      // good.
      n->sent_[i] = r[i];
    }
    out_ += ']';
  }
  if (bits & kDirtyName) {
    out_ += ",\"name\":";
    String(n->name_);
  }
  if (bits & kDirtyActive) {
    out_ += n->activeSelf_ ? ",\"a\":1" : ",\"a\":0";
  }
  if (bits & kDirtyTransform) {
    out_ += ",\"tf\":[";
    Number(n->localScale_.x);
    out_ += ',';
    Number(n->localScale_.y);
    out_ += ',';
    Number(n->rotation_);
    out_ += ',';
    Number(n->pivot_.x);
    out_ += ',';
    // Flipped like the rectangle: a pivot at 0.25 from the bottom is sent as 0.75 from the top.
    Number(1.f - n->pivot_.y);
    out_ += ']';
  }
  if (bits & kDirtySort) {
    if (n->overrideSorting_) {
      out_ += ",\"z\":";
      out_ += std::to_string(n->sortingOrder_);
    } else {
      // Null tells "no override" apart from an override with order 0.
      out_ += ",\"z\":null";
    }
  }
  if (bits & kDirtyMask) out_ += n->mask_ ? ",\"mk\":1" : ",\"mk\":0";
  // A new node without a name or live region sends neither (the defaults).
  const bool accessDefault = n->accessibleName_.empty() && !n->liveRegion_;
  // The omission is limited to new nodes: on a known node, an emptied name has to be sent to
  // replace the earlier one.
  if ((bits & kDirtyAccess) && !((bits & kDirtyCreated) && accessDefault)) {
    out_ += ",\"an\":";
    String(n->accessibleName_);
    out_ += n->liveRegion_ ? ",\"lv\":1" : ",\"lv\":0";
  }
  // The pointer test is needed because a new node has all bits set, including those of components
  // it lacks. One changed text property sends the whole text object.
  if ((bits & kDirtyText) && n->text_) {
    const Text& t = *n->text_;
    out_ += ",\"t\":{\"s\":";
    String(t.text());
    out_ += ",\"fs\":";
    Number(t.fontSize());
    out_ += t.autoSize() ? ",\"au\":1" : ",\"au\":0";
    out_ += ",\"mn\":";
    Number(t.fontSizeMin());
    out_ += ",\"mx\":";
    Number(t.fontSizeMax());
    out_ += ",\"al\":\"";
    out_ += AlignmentCode(t.alignment());
    out_ += "\",\"c\":";
    ColorArray(t.color());
    out_ += ",\"sp\":";
    Number(t.characterSpacing());
    out_ += ",\"m\":[";
    Number(t.margins().left);
    out_ += ',';
    Number(t.margins().top);
    out_ += ',';
    Number(t.margins().right);
    out_ += ',';
    Number(t.margins().bottom);
    out_ += ']';
    out_ += t.rightToLeft() ? ",\"rtl\":1" : ",\"rtl\":0";
    out_ += t.bold() ? ",\"b\":1" : ",\"b\":0";
    out_ += t.wrap() ? ",\"w\":1" : ",\"w\":0";
    if (!t.font().empty()) {
      out_ += ",\"f\":";
      String(t.font());
    }
    if (t.material() != TextMaterials::kPlain) {
      out_ += ",\"mt\":";
      String(t.material());
    }
    out_ += '}';
  }
  if ((bits & kDirtyImage) && n->image_) {
    const Image& im = *n->image_;
    out_ += ",\"im\":{\"sp\":";
    String(im.sprite());
    out_ += ",\"c\":";
    ColorArray(im.color());
    out_ += ",\"fm\":";
    out_ += std::to_string(static_cast<int>(im.fillMethod()));
    out_ += ",\"fa\":";
    Number(im.fillAmount());
    out_ += ",\"fo\":";
    out_ += std::to_string(im.fillOrigin());
    out_ += im.raycastTarget() ? ",\"rc\":1" : ",\"rc\":0";
    out_ += im.preserveAspect() ? ",\"pa\":1" : ",\"pa\":0";
    const SliceBorder& sl = im.slice();
    // The border is left out unless at least one side is above zero.
    if (sl.left > 0 || sl.top > 0 || sl.right > 0 || sl.bottom > 0) {
      out_ += ",\"sl\":[";
      Number(sl.left);
      out_ += ',';
      Number(sl.top);
      out_ += ',';
      Number(sl.right);
      out_ += ',';
      Number(sl.bottom);
      out_ += ']';
    }
    out_ += '}';
  }
  if ((bits & kDirtyTextInput) && n->textInput_) TextInputProps(*n->textInput_);
  if ((bits & kDirtyButton) && n->button_) {
    out_ += n->button_->interactable() ? ",\"bt\":{\"in\":1}" : ",\"bt\":{\"in\":0}";
  }
  if ((bits & kDirtyGroup) && n->canvasGroup_) {
    const CanvasGroup& g = *n->canvasGroup_;
    out_ += ",\"g\":{\"al\":";
    Number(g.alpha());
    out_ += g.interactable() ? ",\"in\":1" : ",\"in\":0";
    out_ += g.blocksRaycasts() ? ",\"bl\":1" : ",\"bl\":0";
    out_ += '}';
  }
  out_ += '}';
}

void ChangeListBuilder::TextInputProps(const TextInput& ti) {
  out_ += ",\"ti\":{\"s\":";
  String(ti.text());
  out_ += ",\"ml\":";
  out_ += std::to_string(ti.characterLimit());
  out_ += ",\"ph\":";
  String(ti.placeholder());
  out_ += ",\"kb\":";
  String(ti.keyboard() == TextInputKeyboard::Numeric ? "numeric" : "text");
  out_ += ",\"fs\":";
  Number(ti.fontSize());
  out_ += ",\"c\":";
  ColorArray(ti.color());
  // Only the horizontal part of the alignment is sent: TopLeft and BottomLeft both give "L", while
  // Top, Center and Bottom give "C".
  switch (ti.alignment()) {
    case TextAlignment::TopLeft:
    case TextAlignment::Left:
    case TextAlignment::BottomLeft:
      out_ += ",\"al\":\"L\"";
      break;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
      out_ += ",\"al\":\"R\"";
      break;
    default:
      out_ += ",\"al\":\"C\"";
  }
  out_ += ti.rightToLeft() ? ",\"rtl\":1" : ",\"rtl\":0";
  out_ += '}';
}

// Call it once, last: it appends the child lists and the closing brackets. The noted nodes are
// plain pointers and must still be alive.
std::string ChangeListBuilder::Finish() {
  // The lists come after the other operations, so children announced in this batch are known by
  // the time their ids appear in an order.
  for (Node* n : childOrder_) {
    BeginOp();
    out_ += "{\"o\":\"c\",\"id\":";
    out_ += std::to_string(n->id_);
    out_ += ",\"c\":[";
    bool first = true;
    for (auto& c : n->children_) {
      if (!first) out_ += ',';
      first = false;
      out_ += std::to_string(c->id_);
    }
    out_ += "]}";
  }
  // With no operations the result is empty, while the buffer still holds the unclosed opening;
  // callers should go by the returned string.
  if (!any_) return {};
  out_ += "]}";
  return out_;
}

}  // namespace marbleth
