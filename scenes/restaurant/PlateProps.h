#pragma once

#include <functional>
#include <utility>

class SkeletonHelper;
class VoLayer;

// The four plate layers of the tables, nodes the layout already holds. A clean plate changes to
// the next of the plates at a tap and the save data keeps it; a dirty one is reported with its
// seat, and cleaned when the guest that still sat there was sent away. A plate under a dish being
// eaten takes no tap. The plate's state is its user string ("clean", "eating", "dirty").
class PlateProps {
 public:
  using SeatCallback = std::function<void(int&)>;

  explicit PlateProps(SkeletonHelper& layer);

  // Called with the seat of a tapped dirty plate; setting it to -1 keeps the plate dirty.
  void setCheckPlateCallBack(SeatCallback callback) { checkPlate_ = std::move(callback); }
  // Shows the seat's stored plate, clean, and makes the layer tappable over the plate's picture.
  void prepare(VoLayer* layer, int seat);
  void onPlateClicked(VoLayer* plate);

 private:
  void clean(VoLayer* plate, int seat);

  SkeletonHelper& layer_;
  SeatCallback checkPlate_;
};
