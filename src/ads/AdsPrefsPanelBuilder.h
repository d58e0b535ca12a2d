#pragma once
// The menu's advert consent panel "panelAdsPrefs", hidden: the player chooses personalised or
// random adverts ("btn_ads_personal", "btn_ads_random"), once.
class GameObject;
class NewAds;

GameObject& BuildAdsPrefsPanel(NewAds& ads);
