/*
 * Pairs a piece of content with the room it takes in a list, either for content the caller
 * supplies or for sprites made from a list of files. The entry only points at its content, so
 * something else must keep that content alive while the entry is used.
 */
#include "framework/VoScrollItem.h"

#include "framework/VoBase.h"
#include "framework/VoSprite.h"

VoScrollItem* VoScrollItem::create(VoBase* content, float width, float height) {
  return engine::createAutoreleased<VoScrollItem>(content, width, height);
}

std::vector<VoScrollItem*> VoScrollItem::create(const std::vector<std::string>& files, float x,
                                                float y, float scale) {
  std::vector<VoScrollItem*> items;
  items.reserve(files.size());
  for (const std::string& file : files) {
    VoSprite* sprite = VoSprite::create(file, true);
    // A file that cannot be read gets no entry; the tags still count the files.
    const int index = static_cast<int>(&file - files.data());
    // With three files of which the second fails, the result has two entries, tagged 0 and 2.
    if (!sprite) continue;
    sprite->setTag(index);
    sprite->setPosition(engine::Vec2(x, y));
    sprite->setScale(scale);
    // Read after setScale, so that the extent includes the scale.
    const engine::Size size = sprite->getContentScaleSize();
    VoScrollItem* item = create(sprite, size.width, size.height);
    // The vector holds plain pointers, so without this the entry would go with the autorelease
    // pool.
    item->retain();
    items.push_back(item);
  }
  return items;
}

bool VoScrollItem::init(VoBase* content, float width, float height) {
  content_ = content;
  width_ = width;
  height_ = height;
  return true;
}

engine::Node* VoScrollItem::getContentNode() const {
  return content_ ? content_->nodeInstance() : nullptr;
}
