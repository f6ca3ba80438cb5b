// List boxes with a check box per item.
#include "platform/CheckLst.h"

// Forwards each item's check state and enabled flag to the base list box's per-item storage, and
// raises OnClickCheck when an item's check changes.
TCheckBoxState TCheckListBox::State(int index) const {
  return ItemCheck(index);
}

void TCheckListBox::SetState(int index, TCheckBoxState value) {
  SetItemCheck(index, value);
}

bool TCheckListBox::ItemEnabled(int index) const {
  return ItemEnabledAt(index);
}

void TCheckListBox::SetItemEnabled(int index, bool value) {
  SetItemEnabledAt(index, value);
}

void TCheckListBox::CheckChanged(int /*index*/) {
  if (OnClickCheck) OnClickCheck(this);
}
