#pragma once

namespace ui {

/** Shows the busy (hourglass) pointer over the whole program for its lifetime; guards nest. */
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace ui
