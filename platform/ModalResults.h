// Modal results of buttons and dialogs: the answers a message box or a modal form ends with, which
// code without windows can also hand on and compare.
#pragma once

enum : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};
