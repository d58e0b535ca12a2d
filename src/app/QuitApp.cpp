/*
 * Passes the quit button's press straight to the device layer.
 */
#include "app/QuitApp.h"

#include "platform/Device.h"

void QuitApp::ButtonQuit() { Device::Quit(); }
