/*
 * Hands the url set by the scene to the device.
 */
#include "app/Policy.h"

#include "platform/Device.h"

void Policy::ButtonOpenLink() { Device::OpenURL(url); }
