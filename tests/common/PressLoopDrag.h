// A drag with the left button whose press starts a loop of the program's own (a bar's drag, a frame's
// sizing): the loop runs inside the press, so the move and the release come from a timer meanwhile.
#pragma once

#include <cstdint>

#include "platform/TestDriver.h"
#include "platform/WinApi.h"

namespace curvella::test {

// Presses the left button at a screen point, moves to another and lets go there.
inline void DragInPressLoop(TTestDriver& driver, TPoint from, TPoint to) {
  driver.AdvanceTime(1000);
  SetTimer(0, 0, 10, [&driver, to](HWND, UINT, UINT_PTR id, std::uint32_t) {
    KillTimer(0, id);
    driver.MouseMoveAt(to);
    driver.MouseUpAt(to, mbLeft);
  });
  driver.MouseMoveAt(from);
  driver.MouseDownAt(from, mbLeft);
  driver.ProcessMessages();
}

}  // namespace curvella::test
