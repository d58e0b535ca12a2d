#pragma once
// Scene builder for the results screen's rate prompt "panelRate", hidden, on its own canvas above
// the results:
// the five star buttons "btn_star1".."btn_star5" with their lit pictures, the rate button
// "btn_rate_ok" and the decline button "btn_rate_cancel". The rules live in menuRate.
class menuRate;

menuRate& BuildRatePanel();
