/*
 * Passes button presses to NewAds::Inter, which ignores them without an advert object.
 */
#include "ads/ShowAdForce.h"

#include "ads/NewAds.h"

void ShowAdForce::ShowAdsForce() { NewAds::Inter(NewAds::ButtonType::ExhibitionButton); }

void ShowAdForce::ShowAdOneTime() { NewAds::Inter(NewAds::ButtonType::OneTimeAdsButton); }
