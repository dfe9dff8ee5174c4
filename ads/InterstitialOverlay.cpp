/*
 * Copies the manager's showing state onto the card canvas on each update, so the manager alone
 * decides whether the card is up.
 */
#include "ads/InterstitialOverlay.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void InterstitialOverlay::onUpdate(float) {
  GameServices* s = GameServices::of(*this);
  card->setEnabled(s && s->interstitials().showing());
}

void InterstitialOverlay::Close() {
  if (GameServices* s = GameServices::of(*this)) s->interstitials().close();
  // Hides the card now instead of at the next onUpdate.
  card->setEnabled(false);
}

void InterstitialOverlay::describe(ClassInfo<InterstitialOverlay>& c) {
  c.field("card", &InterstitialOverlay::card);
  c.operation("Close", &InterstitialOverlay::Close);
}

}  // namespace halvaro
