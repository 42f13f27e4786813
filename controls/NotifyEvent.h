// The chart controls' events: a callback called with the sending control, never called while
// unassigned (an empty function).
#pragma once

#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
