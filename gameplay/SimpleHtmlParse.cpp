#include "gameplay/SimpleHtmlParse.h"

#include <cstdlib>

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"

namespace {

const std::string kOpenName = "color";
const std::string kCloseTag = "</color>";

// Reads a colour number the way the texts were written: blanks, a sign and a 0x prefix are
// allowed and reading stops at the first non-hexadecimal character (nothing read gives 0).
unsigned int readHex(const std::string& digits) {
  return static_cast<unsigned int>(std::strtoull(digits.c_str(), nullptr, 16) & 0xFFFFFFu);
}

void addSegment(std::vector<FormatString>& out, const engine::Color3B& color, std::string text) {
  FormatString piece;
  piece.color = color;
  piece.text = std::move(text);
  out.push_back(std::move(piece));
}

}  // namespace

engine::Color3B SimpleHtmlParse::int2ccc3(unsigned int value) {
  return engine::Color3B(static_cast<uint8_t>((value >> 16) & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                         static_cast<uint8_t>(value & 0xFF));
}

std::vector<FormatString> SimpleHtmlParse::parseString(const std::string& text) {
  std::vector<FormatString> out;
  size_t p = 0;
  while (p < text.size()) {
    const size_t lt = text.find('<', p);
    if (lt == std::string::npos) {
      addSegment(out, engine::Color3B::WHITE, text.substr(p));
      break;
    }
    if (lt > p) {
      addSegment(out, engine::Color3B::WHITE, text.substr(p, lt - p));
      p = lt;
    }
    size_t q = p + 1;
    const bool closing = q < text.size() && text[q] == '/';
    if (closing) ++q;
    // A tag of another name, or a stray closing tag, loses only its "<" or "</"; the rest is text.
    if (text.compare(q, kOpenName.size(), kOpenName) != 0 || closing) {
      p = q;
      continue;
    }
    const size_t gt = text.find('>', q);
    if (gt == std::string::npos) {
      // An opening tag that never ends is not a tag: keep it as it was written.
      addSegment(out, engine::Color3B::WHITE, text.substr(p));
      break;
    }
    const size_t eq = text.find('=', q);
    // Without "=" inside the tag there is no colour number: the span is black like an empty one.
    const std::string digits = (eq != std::string::npos && eq < gt) ? text.substr(eq + 1, gt - eq - 1) : std::string();
    const engine::Color3B color = int2ccc3(readHex(digits));
    const size_t close = text.find(kCloseTag, gt);
    if (close == std::string::npos) {
      addSegment(out, color, text.substr(gt + 1));
      break;
    }
    addSegment(out, color, text.substr(gt + 1, close - gt - 1));
    p = close + kCloseTag.size();
  }
  return out;
}

void SimpleHtmlParse::formatLabelWithColor(engine::Label* label, const std::string& text) {
  if (!label) return;
  const std::vector<FormatString> pieces = parseString(text);
  engine::Node* host = label->getParent();
  if (!host) {
    engine::logPrint(engine::LogPriority::WARN, "SimpleHtmlParse",
                     "formatting a label that has no parent; measuring its spans on their own");
  }
  std::string full;
  std::vector<engine::Label*> measures;
  measures.reserve(pieces.size());
  for (const FormatString& piece : pieces) {
    full += piece.text;
    engine::Label* measure = engine::Label::create();
    if (measure) {
      measure->setString(piece.text);
      if (host) host->addChild(measure);
    }
    measures.push_back(measure);
  }
  label->removeAllChildren();
  label->setString(full);
  int index = 0;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const int count = measures[k] ? measures[k]->getStringLength() : 0;
    for (int i = index; i < index + count; ++i) {
      if (engine::Sprite* letter = label->getLetter(i)) letter->setColor(pieces[k].color);
    }
    index += count;
  }
  for (engine::Label* measure : measures) {
    if (measure && measure->getParent()) measure->removeFromParentAndCleanup(true);
  }
}
