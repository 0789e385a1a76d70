#pragma once

class QWebEnginePage;

// A game has no use for the camera, microphone, location, notifications or
// the screen: every permission a page asks for is denied, by the engine API
// of the Qt version the program is built with.
void denyPagePermissions(QWebEnginePage &page);
