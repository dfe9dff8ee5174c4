// The operator panel's load-moment readout: working radius (metres, horizontal from the
// slewing axis to the boom head's rope point, plumb above the hook), boom length (pivot
// to rope point, metres) and elevation (degrees), the hanging load (tonnes) and its share
// of the rated capacity at that radius (per cent; amber above 90, red above 100). It only
// reads and shows; it refuses nothing. Its captions show while the crane is powered.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactCrane;

class LoadMomentReadout : public Component {
 public:
  Ref<ZKTCompactCrane> crane;
  Ref<Object> slewAxis;      // the turntable: its origin and up axis are the slewing axis
  Ref<Object> boomPivot;     // boom length from here...
  Ref<Object> ropePoint;     // ...to here, the boom head's hanging point
  // Rated capacity chart: (radius in metres, rated tonnes), radii increasing. Inside the
  // first radius the first rating holds; beyond the last nothing is rated.
  std::vector<Vec2> ratedCapacity;
  Ref<Text> radiusText, boomText, angleText, loadText, percentText;
  Ref<Image> percentBar;
  std::vector<Ref<Text>> captions;   // panel texts shown only while powered
  std::vector<Ref<Image>> frames;    // panel images shown only while powered

  // State, refreshed every frame.
  float radius = 0;        // metres
  float boomLength = 0;    // metres
  float loadTonnes = 0;    // hanging load, t
  float ratedTonnes = 0;   // rating at this radius, t
  float percent = 0;       // load moment against the rating, %

  void onUpdate(float dt) override;

  // Rated tonnes at a radius, linear between the chart's points.
  float RatedAt(float radiusMetres) const;
  // The mass in tonnes of whatever hangs on a hinge from the hook's body (0 without one).
  float HangingLoad() const;

  static void describe(ClassInfo<LoadMomentReadout>& c);

  static constexpr float kAmberPercent = 90, kRedPercent = 100;

 private:
  std::optional<std::array<float, 6>> shownFrom_;  // the values the texts were last written from
  std::array<std::string, 5> shown_;                 // and what they said then
};

}  // namespace halvaro
