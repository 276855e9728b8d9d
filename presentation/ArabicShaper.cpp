#include "presentation/ArabicShaper.h"

#include <algorithm>
#include <vector>

#include "common/Utf8.h"

namespace marbleth {

namespace {

// ------------------------------------------------------------ letter forms

// The contextual forms of one letter; 0 where the letter has none. A letter
// with an initial form joins on both sides, one with only a final form joins
// only the letter before it, one with neither joins nothing.
struct LetterForms {
  char32_t letter, isolated, final, initial, medial;
};

constexpr LetterForms kLetterForms[] = {
    {0x0621, 0xFE80, 0x0000, 0x0000, 0x0000},  // hamza
    {0x0622, 0xFE81, 0xFE82, 0x0000, 0x0000},  // alef with madda above
    {0x0623, 0xFE83, 0xFE84, 0x0000, 0x0000},  // alef with hamza above
    {0x0624, 0xFE85, 0xFE86, 0x0000, 0x0000},  // waw with hamza above
    {0x0625, 0xFE87, 0xFE88, 0x0000, 0x0000},  // alef with hamza below
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},  // yeh with hamza above
    {0x0627, 0xFE8D, 0xFE8E, 0x0000, 0x0000},  // alef
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},  // beh
    {0x0629, 0xFE93, 0xFE94, 0x0000, 0x0000},  // teh marbuta
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},  // teh
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},  // theh
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},  // jeem
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},  // hah
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},  // khah
    {0x062F, 0xFEA9, 0xFEAA, 0x0000, 0x0000},  // dal
    {0x0630, 0xFEAB, 0xFEAC, 0x0000, 0x0000},  // thal
    {0x0631, 0xFEAD, 0xFEAE, 0x0000, 0x0000},  // reh
    {0x0632, 0xFEAF, 0xFEB0, 0x0000, 0x0000},  // zain
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},  // seen
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},  // sheen
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},  // sad
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},  // dad
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},  // tah
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},  // zah
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},  // ain
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},  // ghain
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},  // feh
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},  // qaf
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},  // kaf
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},  // lam
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},  // meem
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},  // noon
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},  // heh
    {0x0648, 0xFEED, 0xFEEE, 0x0000, 0x0000},  // waw
    {0x0649, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9},  // alef maksura
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},  // yeh
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},  // peh
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},  // tcheh
    {0x0698, 0xFB8A, 0xFB8B, 0x0000, 0x0000},  // jeh
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},  // keheh
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},  // gaf
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},  // farsi yeh
};

constexpr char32_t kLam = 0x0644;
constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// Lam followed by one of these alefs is drawn as one ligature.
struct LamAlef {
  char32_t alef, isolated, final;
};
constexpr LamAlef kLamAlefs[] = {
    {0x0622, 0xFEF5, 0xFEF6},
    {0x0623, 0xFEF7, 0xFEF8},
    {0x0625, 0xFEF9, 0xFEFA},
    {0x0627, 0xFEFB, 0xFEFC},
};

const LetterForms* FormsOf(char32_t c) {
  for (const LetterForms& f : kLetterForms) {
    if (f.letter == c) return &f;
  }
  return nullptr;
}

const LamAlef* LamAlefOf(char32_t alef) {
  for (const LamAlef& l : kLamAlefs) {
    if (l.alef == alef) return &l;
  }
  return nullptr;
}

// Combining marks of the Arabic blocks: the harakat, the superscript alef and
// the Quranic annotation signs.
bool IsArabicMark(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
         (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED) ||
         (c >= 0x08D3 && c <= 0x08FF && c != 0x08E2);
}

// ------------------------------------------------------------ units

// Directional classes, a reduced set of the Unicode bidirectional ones.
enum class Bidi {
  L,   // left-to-right letters
  R,   // Hebrew and other right-to-left letters
  AL,  // Arabic letters
  EN,  // Western digits
  AN,  // Arabic-Indic digits
  ES,  // plus and minus between numbers
  CS,  // separators inside numbers: , . : /
  ET,  // signs that stick to numbers: % # $ and the like
  WS,  // white space
  ON,  // everything else: punctuation, symbols, emoji, sprite tags
};

// One thing drawn: a character, or a whole sprite tag.
struct Unit {
  char32_t c = 0;        // 0 for a tag
  std::u32string marks;  // combining marks drawn on c, kept in order after it
  std::string tag;       // the tag's text
  Bidi type = Bidi::ON;
  int level = 0;
};

bool IsRightToLeftLetter(char32_t c) {
  return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x07C0 && c <= 0x085F) ||
         (c >= 0xFB1D && c <= 0xFB4F);
}

bool IsArabicLetter(char32_t c) {
  if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return false;
  if (c == 0x060C || c == 0x066B || c == 0x066C) return false;  // separators
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
         (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}

Bidi ClassOf(char32_t c) {
  if (c >= '0' && c <= '9') return Bidi::EN;
  if ((c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C) return Bidi::AN;
  if (c >= 0x06F0 && c <= 0x06F9) return Bidi::EN;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Bidi::L;
  if (c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) {
    return Bidi::WS;
  }
  if (c == '+' || c == '-') return Bidi::ES;
  if (c == ',' || c == '.' || c == ':' || c == '/' || c == 0x060C) return Bidi::CS;
  if (c == '%' || c == '#' || c == '$' || c == 0x00B0 || c == 0x066A ||
      (c >= 0x00A2 && c <= 0x00A5)) {
    return Bidi::ET;
  }
  if (IsArabicLetter(c) || IsArabicMark(c)) return Bidi::AL;
  if (IsRightToLeftLetter(c)) return Bidi::R;
  // Letters of the other scripts below the punctuation blocks (Latin-1,
  // Greek, Cyrillic, ...), and the Japanese scripts.
  if (c >= 0x00C0 && c < 0x2000 && c != 0x00D7 && c != 0x00F7) return Bidi::L;
  if (c >= 0x3040 && c <= 0x9FFF) return Bidi::L;
  return Bidi::ON;
}

// Splits one line into units; `<sprite ...>` tags stay whole, combining
// marks go with the character before them (or are dropped).
std::vector<Unit> SplitUnits(const std::u32string& line, bool keepMarks) {
  static const std::u32string kTagStart = U"<sprite";
  std::vector<Unit> units;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, kTagStart.size(), kTagStart) == 0) {
      const size_t end = line.find(U'>', i);
      if (end != std::u32string::npos) {
        Unit tag;
        tag.tag = CodePointsToUtf8(line.substr(i, end - i + 1));
        units.push_back(std::move(tag));
        i = end;
        continue;
      }
    }
    if (IsArabicMark(line[i])) {
      if (!keepMarks) continue;
      if (!units.empty() && units.back().c != 0) {
        units.back().marks += line[i];
        continue;
      }
    }
    Unit u;
    u.c = line[i];
    units.push_back(std::move(u));
  }
  return units;
}

// ------------------------------------------------------------ shaping

bool JoinsBothSides(char32_t c) {
  if (c == kTatweel || c == kZeroWidthJoiner) return true;
  const LetterForms* f = FormsOf(c);
  return f && f->initial != 0;
}

bool JoinsBefore(char32_t c) {
  if (c == kTatweel || c == kZeroWidthJoiner) return true;
  const LetterForms* f = FormsOf(c);
  return f && f->final != 0;
}

// Replaces the letters by their contextual forms and lam + alef by the
// ligature (which carries the marks of both).
void ShapeLetters(std::vector<Unit>& units) {
  std::vector<Unit> shaped;
  shaped.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    Unit u = units[i];
    const LetterForms* forms = FormsOf(u.c);
    if (!forms) {
      shaped.push_back(std::move(u));
      continue;
    }
    const bool joinsPrevious = i > 0 && JoinsBothSides(units[i - 1].c) && JoinsBefore(u.c);
    const char32_t next = i + 1 < units.size() ? units[i + 1].c : 0;
    if (u.c == kLam) {
      if (const LamAlef* ligature = LamAlefOf(next)) {
        u.c = joinsPrevious ? ligature->final : ligature->isolated;
        u.marks += units[++i].marks;
        shaped.push_back(std::move(u));
        continue;
      }
    }
    const bool joinsNext = JoinsBothSides(u.c) && JoinsBefore(next);
    if (joinsPrevious && joinsNext) {
      u.c = forms->medial;
    } else if (joinsPrevious) {
      u.c = forms->final;
    } else if (joinsNext) {
      u.c = forms->initial;
    } else {
      u.c = forms->isolated;
    }
    shaped.push_back(std::move(u));
  }
  units = std::move(shaped);
}

// ------------------------------------------------------------ display order

bool IsStrong(Bidi t) {
  return t == Bidi::L || t == Bidi::R || t == Bidi::AL;
}

// Right to left unless the first strong letter is a left-to-right one.
bool LineReadsRightToLeft(const std::vector<Unit>& units) {
  for (const Unit& u : units) {
    if (IsStrong(u.type)) return u.type != Bidi::L;
  }
  return true;
}

// Numbers and their separators: the weak-type rules of the bidirectional
// algorithm, for one run at one level.
void ResolveWeakTypes(std::vector<Unit>& units, bool rightToLeft) {
  const Bidi start = rightToLeft ? Bidi::R : Bidi::L;
  // Western digits after an Arabic letter count as Arabic numbers; Arabic
  // letters count as right-to-left letters from here on.
  Bidi lastStrong = start;
  for (Unit& u : units) {
    if (IsStrong(u.type)) {
      lastStrong = u.type;
    } else if (u.type == Bidi::EN && lastStrong == Bidi::AL) {
      u.type = Bidi::AN;
    }
  }
  for (Unit& u : units) {
    if (u.type == Bidi::AL) u.type = Bidi::R;
  }
  // A single separator between two numbers of the same kind joins them.
  for (size_t i = 1; i + 1 < units.size(); ++i) {
    const Bidi before = units[i - 1].type, after = units[i + 1].type;
    if (before != after) continue;
    if (units[i].type == Bidi::ES && before == Bidi::EN) units[i].type = Bidi::EN;
    if (units[i].type == Bidi::CS && (before == Bidi::EN || before == Bidi::AN)) {
      units[i].type = before;
    }
  }
  // Number signs next to a Western number belong to it.
  for (size_t i = 0; i < units.size(); ++i) {
    if (units[i].type != Bidi::ET) continue;
    size_t end = i;
    while (end < units.size() && units[end].type == Bidi::ET) ++end;
    const bool touchesNumber = (i > 0 && units[i - 1].type == Bidi::EN) ||
                               (end < units.size() && units[end].type == Bidi::EN);
    for (size_t j = i; j < end; ++j) units[j].type = touchesNumber ? Bidi::EN : Bidi::ON;
    i = end - 1;
  }
  for (Unit& u : units) {
    if (u.type == Bidi::ES || u.type == Bidi::CS || u.type == Bidi::ET) u.type = Bidi::ON;
  }
  // Western numbers in a left-to-right context read as left-to-right text.
  lastStrong = start;
  for (Unit& u : units) {
    if (u.type == Bidi::L || u.type == Bidi::R) {
      lastStrong = u.type;
    } else if (u.type == Bidi::EN && lastStrong == Bidi::L) {
      u.type = Bidi::L;
    }
  }
}

int LevelOf(Bidi direction, bool rightToLeft) {
  if (direction == Bidi::R) return 1;
  return rightToLeft ? 2 : 0;
}

// Embedding levels: 0 for left-to-right text in a left-to-right line, 1 for
// right-to-left text, 2 for numbers and for left-to-right text inside a
// right-to-left line. Spaces and marks take the direction of the text around
// them when both sides agree (numbers count as right to left), else the
// line's direction; white space at the end of the line takes the line's.
void AssignLevels(std::vector<Unit>& units, bool rightToLeft) {
  const Bidi lineDirection = rightToLeft ? Bidi::R : Bidi::L;
  auto isNeutral = [](Bidi t) { return t == Bidi::WS || t == Bidi::ON; };
  auto direction = [](Bidi t) { return t == Bidi::L ? Bidi::L : Bidi::R; };
  for (size_t i = 0; i < units.size(); ++i) {
    Unit& u = units[i];
    if (u.type == Bidi::EN || u.type == Bidi::AN) {
      u.level = 2;
      continue;
    }
    if (!isNeutral(u.type)) {
      u.level = LevelOf(u.type, rightToLeft);
      continue;
    }
    size_t end = i;
    while (end < units.size() && isNeutral(units[end].type)) ++end;
    const Bidi before = i > 0 ? direction(units[i - 1].type) : lineDirection;
    const Bidi after = end < units.size() ? direction(units[end].type) : lineDirection;
    const int level = LevelOf(before == after ? before : lineDirection, rightToLeft);
    for (size_t j = i; j < end; ++j) units[j].level = level;
    i = end - 1;
  }
  for (auto it = units.rbegin(); it != units.rend() && it->type == Bidi::WS; ++it) {
    it->level = rightToLeft ? 1 : 0;
  }
}

char32_t Mirrored(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}, {0x00AB, 0x00BB}, {0x2039, 0x203A},
  };
  for (const auto& [open, close] : kPairs) {
    if (c == open) return close;
    if (c == close) return open;
  }
  return c;
}

// Reverses every run at or above each level, from the highest level down to
// the lowest odd one, then mirrors brackets in right-to-left runs.
void ReorderForDisplay(std::vector<Unit>& units) {
  int highest = 0;
  for (const Unit& u : units) highest = std::max(highest, u.level);
  for (int level = highest; level >= 1; --level) {
    for (size_t i = 0; i < units.size(); ++i) {
      if (units[i].level < level) continue;
      size_t end = i;
      while (end < units.size() && units[end].level >= level) ++end;
      std::reverse(units.begin() + static_cast<long>(i), units.begin() + static_cast<long>(end));
      i = end - 1;
    }
  }
  for (Unit& u : units) {
    if (u.level % 2 == 1 && u.c != 0) u.c = Mirrored(u.c);
  }
}

}  // namespace

std::string ArabicShaper::Shape(const std::string& text) const {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::u32string line = Utf8ToCodePoints(text.substr(lineStart, lineEnd - lineStart));

    std::vector<Unit> units = SplitUnits(line, !options_.dropDiacritics);
    if (options_.arabicIndicDigits) {
      for (Unit& u : units) {
        if (u.c >= '0' && u.c <= '9') u.c = 0x0660 + (u.c - '0');
      }
    }
    ShapeLetters(units);
    for (Unit& u : units) {
      u.type = u.c == 0 ? Bidi::ON : ClassOf(u.c);
      // A joiner between letters is a letter of its neighbours' direction.
      if (u.c == kZeroWidthJoiner || u.c == kZeroWidthNonJoiner) u.type = Bidi::ON;
    }
    const bool rightToLeft = LineReadsRightToLeft(units);
    ResolveWeakTypes(units, rightToLeft);
    AssignLevels(units, rightToLeft);
    ReorderForDisplay(units);

    for (const Unit& u : units) {
      if (u.c == 0) {
        out += u.tag;
      } else {
        AppendUtf8(out, u.c);
        for (char32_t mark : u.marks) AppendUtf8(out, mark);
      }
    }
    if (lineEnd == text.size()) break;
    out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}

}  // namespace marbleth
