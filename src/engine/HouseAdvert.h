#pragma once
// The full-screen house advert of the local advertising provider, drawn on a top-most canvas that
// is kept across scene loads. An interstitial promotes one of the game's modes and can be closed
// once its countdown has run; a rewarded video is a countdown with a progress bar that counts as watched only
// when it runs to its end. Both count real time, so they run while the game's time scale is 0,
// and are closed with the control "btn_close_ad".
#include <functional>

#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class HouseAdvert : public Component {
 public:
  enum class Kind { Interstitial, RewardedVideo };

  static constexpr float kCloseDelay = 3;   // seconds before an interstitial can be closed
  static constexpr float kVideoLength = 5;  // seconds a rewarded video runs

  // Opens an advert over everything. finished(completed) runs once when it goes: completed is true
  // for a closed interstitial and for a video that ran to its end. Returns false (and opens
  // nothing) while another advert is on screen.
  static bool Open(Kind kind, std::function<void(bool completed)> finished);
  static bool IsOpen();

  void ButtonClose();

 private:
  void OnStart() override;
  Sequence waitCloseAllowed();
  Sequence waitVideo();
  void Finish(bool completed);

  Kind kind_ = Kind::Interstitial;
  std::function<void(bool)> finished_;
  Button* btn_close_ad_ = nullptr;
  Image* img_close_ = nullptr;      // the close mark, shown once the advert can be closed
  Label* txt_countdown_ = nullptr;  // the interstitial's close countdown, the video's seconds left
  Image* img_bar_ = nullptr;        // the video's progress bar
};
