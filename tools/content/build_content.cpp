// The whole content set in archive order.
#include "content_set.h"

namespace content {

ContentSet buildContent(const std::string& fontFile, const std::string& sourceFolder) {
  ContentSet set;
  addFont(set, fontFile);
  addLogo(set, fontFile);
  addSpace(set);
  addIntroModels(set);
  addPark(set);
  addTitle(set);
  addEndScreens(set);
  addBall(set);
  addWormhole(set);
  addHall(set);
  addCity(set);
  addTexts(set, sourceFolder);
  return set;
}

}  // namespace content
